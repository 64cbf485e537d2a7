#!/bin/sh
# side_by_side.sh ZYRNOX ART_DIR: whole runs of zyrnox timed by hyperfine beside the
# programs that do the same job, each pair in one run, and the ratio of their mean times:
#   --print of the largest picture against iconv -f CP437 -t UTF-8, with the environment's
#   TERM and again with TERM=xterm;
#   --print of 950 and of 10,000 names given by the shell, against iconv over the same;
#   --png of each ANSI picture against ansilove (one run a picture each), and their bytes;
#   --version against an empty C program.
# The names are hard links to the pictures of ART_DIR, made in a temporary folder.
# Both sides of a --print or --version pair run on the same processor (taskset,
# ZRX_BENCH_CORE or the last one), so that a loaded machine slows both alike; besides the ratio of the mean times
# the line gives that of their medians and of their processor time (user + system).
set -eu
zyrnox=$(readlink -f "$1")
art=$(readlink -f "$2")
for tool in hyperfine iconv cc; do
  command -v $tool > /dev/null || { echo "side_by_side: $tool is missing"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zrx-side-by-side.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The pictures: every file of ART_DIR but its README and mv.dat.
ls "$art" | grep -v -e '^README' -e '^mv\.dat$' > "$work/pictures"
[ -s "$work/pictures" ] || { echo "side_by_side: no pictures in $art"; exit 1; }
largest=$(cd "$art" && ls -S $(grep -i '\.ans$' "$work/pictures") | head -n 1)

# NAMES COUNT: a folder of COUNT hard links (copies across file systems) to the pictures.
names() {
  mkdir "$work/$1"
  n=0
  while [ $n -lt "$2" ]; do
    while read -r p && [ $n -lt "$2" ]; do
      ln "$art/$p" "$work/$1/$n-$p" 2> /dev/null || cp "$art/$p" "$work/$1/$n-$p"
      n=$((n + 1))
    done < "$work/pictures"
  done
}
names n950 950
names n10000 10000
# A command run over every name of a folder, as the shell expands them.
cat > "$work/each" << 'EOF'
#!/bin/sh
dir=$1; shift
cd "$dir" && exec "$@" *
EOF
chmod +x "$work/each"

pin=
if command -v taskset > /dev/null; then
  pin="taskset -c ${ZRX_BENCH_CORE:-$(($(nproc) - 1))}"
fi

# PAIR LABEL TARGET ZYRNOX_COMMAND OTHER_NAME OTHER_COMMAND [RUNS]: the runs split into
# five hyperfine runs of both, the first side going first and last by turns, so that
# a load that comes and goes weighs on both alike; then the line with the ratios of the
# means, the medians (the mean of each round's) and the processor times.
pair() {
  rounds=5
  per=$(( (${6:-30} + rounds - 1) / rounds ))
  : > "$work/times.all"
  r=0
  while [ $r -lt $rounds ]; do
    if [ $((r % 2)) -eq 0 ]; then a_name=zyrnox a_cmd=$3 b_name=$4 b_cmd=$5
    else a_name=$4 a_cmd=$5 b_name=zyrnox b_cmd=$3; fi
    $pin hyperfine -N --style none --warmup 1 --runs "$per" --output=null \
      --export-csv "$work/times.csv" -n "$a_name" "$a_cmd" -n "$b_name" "$b_cmd" > /dev/null 2>&1 ||
      { echo "$1: hyperfine failed"; return; }
    tail -n +2 "$work/times.csv" >> "$work/times.all"
    r=$((r + 1))
  done
  # The columns: command, mean, stddev, median, user, system, min, max.
  awk -F, -v label="$1" -v target="$2" -v other="$4" '
    $1 == "zyrnox" { z += $2; zm += $4; zc += $5 + $6; next }
    { o += $2; om += $4; oc += $5 + $6; n++ }
    END { printf "%-44s zyrnox %8.2f ms  %-9s %8.2f ms  ratio %5.2f (at most %s)" \
                 "  median %5.2f  cpu %5.2f\n",
                 label, z * 1000 / n, other, o * 1000 / n, z / o, target, zm / om, zc / oc }' \
    "$work/times.all"
}

# --print without --colors takes its colours from COLORTERM and TERM, and only a TERM
# whose name does not decide them has its terminfo entry read: the line says which it ran with.
echo "Whole runs side by side (hyperfine${pin:+, $pin}), art from $art," \
  "TERM=${TERM:-(unset)} COLORTERM=${COLORTERM:-(unset)}:"
pair "--print, one file ($largest)" 1.3 \
  "$zyrnox --print $art/$largest" iconv "iconv -f CP437 -t UTF-8 $art/$largest" 100
# The same under a type whose colours only its terminfo entry gives, whatever the
# environment says.
(unset COLORTERM; TERM=xterm; export TERM
 pair "--print, one file, TERM=xterm (entry read)" 1.3 \
   "$zyrnox --print $art/$largest" iconv "iconv -f CP437 -t UTF-8 $art/$largest" 100)
pair "--print, 950 names from the shell" 1.2 \
  "$work/each $work/n950 $zyrnox --print" iconv "$work/each $work/n950 iconv -f CP437 -t UTF-8" 10
pair "--print, 10000 names from the shell" 1.2 \
  "$work/each $work/n10000 $zyrnox --print" iconv \
  "$work/each $work/n10000 iconv -f CP437 -t UTF-8" 5

printf 'int main(void) { return 0; }\n' > "$work/empty.c"
cc -O2 -o "$work/empty" "$work/empty.c"
pair "--version" 1.2 "$zyrnox --version" "empty C" "$work/empty" 200

if command -v ansilove > /dev/null; then
  mkdir "$work/zpng" "$work/apng"
  grep -i '\.ans$' "$work/pictures" > "$work/ansi"
  # One run a picture for each program, as ansilove takes one picture a run.
  cat > "$work/png_each" << EOF
#!/bin/sh
while read -r p; do
  if [ "\$1" = zyrnox ]; then "$zyrnox" --png --output="$work/zpng" "$art/\$p" > /dev/null
  else ansilove -q -o "$work/apng/\$p.png" "$art/\$p" > /dev/null; fi
done < "$work/ansi"
EOF
  chmod +x "$work/png_each"
  # The PNG encoder may use more than one processor: this pair runs where it likes.
  pinned=$pin; pin=
  pair "--png, each ANSI picture in a run of its own" 0.5 \
    "$work/png_each zyrnox" ansilove "$work/png_each ansilove" 10
  pin=$pinned
  zbytes=$(cat "$work"/zpng/*.png | wc -c)
  abytes=$(cat "$work"/apng/*.png | wc -c)
  awk -v z="$zbytes" -v a="$abytes" 'BEGIN {
    printf "%-44s zyrnox %8d B   ansilove %8d B   ratio %5.2f (at most 1.0)\n",
           "--png bytes, the same pictures", z, a, z / a }'
else
  echo "--png against ansilove: ansilove is missing (apt-get install ansilove)"
fi
