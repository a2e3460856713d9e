#!/usr/bin/env bash
# The same seed and script give the same battle in every build of the same
# source. Runs the long battle of battle.txt (2,000 frames) with the
# kestrom-headless of each build given, and once more with the C library held
# to its plain code paths (GLIBC_TUNABLES), and compares everything the runs
# write byte for byte with the first build's run: screens and states of
# several frames, the sound (--wav), the logs, standard output and the exit
# code. The data sets that the given builds drew are compared too.
#
#   tests/crossbuild/compare.sh BUILD_DIR [BUILD_DIR ...]
#
# A tree built with -O3 -march=native (build-native, only kestrom-headless)
# joins the given builds where the CPU has fused multiply-add, which such a
# build would use wherever the compiler may contract a product and a sum.
# KESTROM_NATIVE_FLAGS replaces those flags, KESTROM_JOBS the number of
# compile jobs (default: the number of processors).
#
# The Debian package's kestrom-headless joins them too: the package is made
# with CPack from the first build given, with Debian's hardening flags and
# stripped, and its program runs as it is installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
[[ $# -ge 1 ]] || { echo "usage: $0 BUILD_DIR [BUILD_DIR ...]" >&2; exit 64; }
builds=("$@")
jobs=${KESTROM_JOBS:-$(nproc)}
native_flags=${KESTROM_NATIVE_FLAGS:-"-O3 -march=native"}

for b in "${builds[@]}"; do
  [[ -x $b/tools/headless/kestrom-headless ]] || { echo "crossbuild: no kestrom-headless in $b" >&2; exit 64; }
  [[ -f $b/data/game2.pal ]] || { echo "crossbuild: no data set in $b/data" >&2; exit 64; }
done

# Whether -march=native gives the compiler fused multiply-add (x86 or ARM).
if ${CXX:-c++} -march=native -dM -E -x c++ /dev/null 2>/dev/null |
    grep -qE '#define (__FMA__|__ARM_FEATURE_FMA) '; then
  echo "crossbuild: building kestrom-headless with $native_flags in build-native"
  cmake -S . -B build-native -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$native_flags" \
    -DKESTROM_DESKTOP=OFF -DKESTROM_BENCH=OFF >/dev/null
  cmake --build build-native -j"$jobs" --target kestrom-headless >/dev/null
  builds+=(build-native)
else
  echo "crossbuild: this CPU has no FMA: the -O3 -march=native build is skipped"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program of each build, and the package's.
programs=()
for b in "${builds[@]}"; do programs+=("$b/tools/headless/kestrom-headless"); done
names_of=()
for b in "${builds[@]}"; do names_of+=("$(basename "$b")"); done
if [[ -f ${builds[0]}/CPackConfig.cmake ]] && command -v cpack >/dev/null &&
    command -v dpkg-deb >/dev/null; then
  if ! cpack -G DEB -B "$work/package" --config "${builds[0]}/CPackConfig.cmake" \
      >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "crossbuild: the Debian package could not be made from ${builds[0]}" >&2
    exit 1
  fi
  dpkg-deb -x "$work"/package/kestrom_*.deb "$work/package/root"
  programs+=("$work/package/root/usr/games/kestrom-headless")
  names_of+=(package)
  echo "crossbuild: the Debian package's kestrom-headless joins the builds"
else
  echo "crossbuild: no CPack or dpkg-deb: the Debian package's program is skipped"
fi

failed=0
data=${builds[0]}/data
for b in "${@:2}"; do
  if ! diff -r "$data" "$b/data" >/dev/null; then
    echo "crossbuild: the data set of $b differs from that of ${builds[0]}"
    failed=1
  fi
done

frames="0 1 10 100 250 500 750 1000 1250 1500 1750 2000"

# run NAME PROGRAM [VAR=VALUE ...]: the battle in a fresh copy of the data, its
# outputs in $work/NAME/out.
run() {
  local name=$1 program=$2
  shift 2
  local dir=$work/$name
  mkdir -p "$dir/out"
  cp -r "$data" "$dir/data"
  local args=(--data "$dir/data" --script tests/crossbuild/battle.txt --frames 2000
              --dump 2000:"$dir/out/screen-2000.png" --wav "$dir/out/battle.wav")
  local f
  for f in $frames; do
    args+=(--state "$f:$dir/out/state-$f.json")
    if [[ $f -gt 0 ]]; then args+=(--dump "$f:$dir/out/screen-$f.raw"); fi
  done
  local code=0
  env "$@" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$program" "${args[@]}" >"$dir/out/stdout" || code=$?
  echo "$code" >"$dir/out/exit-code"
  cp "$dir"/data/*.log "$dir/out/"
}

names=()
for i in "${!programs[@]}"; do
  name=${names_of[$i]}
  run "$name" "${programs[$i]}"
  run "$name-plain-libm" "${programs[$i]}" GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4
  names+=("$name" "$name-plain-libm")
done

reference=${names[0]}
if [[ $(cat "$work/$reference/out/exit-code") -ne 0 ]]; then
  echo "crossbuild: the battle ends with exit code $(cat "$work/$reference/out/exit-code") in $reference"
  cat "$work/$reference/out/stdout"
  exit 1
fi
files=$(cd "$work/$reference/out" && ls -v)
for name in "${names[@]:1}"; do
  for f in $files; do
    if ! cmp -s "$work/$reference/out/$f" "$work/$name/out/$f"; then
      echo "crossbuild: $name differs from $reference in $f"
      failed=1
    fi
  done
done
if [[ $failed -ne 0 ]]; then
  trap - EXIT
  echo "crossbuild: the runs' outputs are kept in $work"
  exit 1
fi
echo "crossbuild: ${names[*]}: the same $(echo "$files" | wc -w) files, byte for byte"
