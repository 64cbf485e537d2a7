# The folders of the sources, one library each, from the bottom layer up. A layer may
# include its own headers and those of the layers before it; the programs on top may
# include every layer, never each other.
set(ZRX_LAYERS pc console door picture sources image output)
set(ZRX_PROGRAMS viewer appform)
# The library of each folder above, in the same order.
set(ZRX_LAYER_LIBRARIES zrx_pc zrx_console zrx_door zrx_picture zrx_sources zrx_image zrx_output)
set(ZRX_PROGRAM_LIBRARIES zyrnox_core zrx_app_core)
