# The folders of the sources, one library each, from the bottom layer up. A layer may
# include its own headers and those of the layers before it; the programs on top may
# include every layer, never each other.
set(ZRX_LAYERS pc console door picture sources image output)
set(ZRX_PROGRAMS viewer appform)
