#!/usr/bin/env bash
# Disassembles the primitives library's objects and fails when a column uses
# instructions beyond its set: column 0 (the baseline) nothing past SSE2,
# column 1 (*_sse3) nothing past SSE3, columns 2 and 3 (*_ssse3) nothing past
# SSSE3, and no object SSE4.x or AVX. Also checks that every column object is
# built with -fno-ipa-icf and that no column's function was folded into
# another column's copy of the same code (a lone jump to it, or one address
# for both). scripts/tests/check-instruction-sets-test.sh runs it on planted
# objects (a CTest).
set -euo pipefail
build=${1:-build/release}

sse3='\b(addsubps|addsubpd|haddps|haddpd|hsubps|hsubpd|lddqu|movddup|movshdup|movsldup|fisttp|monitor|mwait)\b'
ssse3='\b(pabsb|pabsw|pabsd|palignr|phaddw|phaddd|phaddsw|phsubw|phsubd|phsubsw|pmaddubsw|pmulhrsw|pshufb|psignb|psignw|psignd)\b'
sse4='\b(blendps|blendpd|blendvps|blendvpd|pblendvb|pblendw|dpps|dppd|extractps|insertps|movntdqa|mpsadbw|packusdw|pcmpeqq|pcmpgtq|pcmpestri|pcmpestrm|pcmpistri|pcmpistrm|pextrb|pextrd|pextrq|pinsrb|pinsrd|pinsrq|pmaxsb|pmaxsd|pmaxud|pmaxuw|pminsb|pminsd|pminud|pminuw|pmovsx[a-z]*|pmovzx[a-z]*|pmuldq|pmulld|ptest|roundps|roundpd|roundss|roundsd|phminposuw|crc32|popcnt)\b'
avx='(%ymm|%zmm|\bv[a-z0-9]+\s)'

objects=$(find "$build/dsp" -path '*/dsp_kernel.dir/*' -name '*.o' | sort)
[ -n "$objects" ] || { echo "no library objects under $build/dsp"; exit 1; }

failed=0
for obj in $objects; do
  text=$(objdump -d --no-show-raw-insn "$obj" | cut -f2-)
  case "$obj" in
    *_ssse3.cpp.o) forbidden="$sse4|$avx" ;;
    *_sse3.cpp.o) forbidden="$ssse3|$sse4|$avx" ;;
    *) forbidden="$sse3|$ssse3|$sse4|$avx" ;;
  esac
  hits=$(grep -E -m 5 "$forbidden" <<<"$text" || true)
  if [ -n "$hits" ]; then
    echo "$obj uses instructions beyond its column:"
    echo "$hits"
    failed=1
  fi
done
unfolded=$(ninja -C "$build" -t commands dsp_kernel | grep -E -- '-c [^ ]*_s{2,3}e3\.cpp' | grep -v -c -- '-fno-ipa-icf' || true)
if [ "$unfolded" != 0 ]; then
  echo "$unfolded column objects are built without -fno-ipa-icf"
  failed=1
fi

# A function of ColumnTag<c> whose first instruction jumps to the same
# function of another column, or that shares its address with one. A jump
# within its section is resolved by the assembler, and its line ends in the
# target; a jump into another section (every template instantiation has one
# of its own) is left to the linker: its line shows the unrelocated
# displacement, which lands in the jumping function itself, and the target is
# the symbol of the relocation line that follows it.
for obj in $objects; do
  case "$obj" in *_sse3.cpp.o | *_ssse3.cpp.o) ;; *) continue ;; esac
  folded=$(objdump -dr -C --no-show-raw-insn "$obj" | awk '
    function report(    a, b) {
      sub(/[-+]0x[0-9a-f]+$/, "", target)
      a = name; b = target
      gsub(/ColumnTag<[0-9]>/, "ColumnTag<c>", a); gsub(/ColumnTag<[0-9]>/, "ColumnTag<c>", b)
      if (a == b && name != target) print name " jumps to " target
      jumped = 0
    }
    /^[0-9a-f]+ <.*>:$/ {
      if (jumped) report()
      name = substr($0, index($0, "<") + 1); sub(/>:$/, "", name); first = 1; next
    }
    jumped && /^\t+[0-9a-f]+: R_X86_64_[A-Z0-9_]+\t/ {
      target = $0; sub(/^\t+[0-9a-f]+: R_X86_64_[A-Z0-9_]+\t/, "", target); report(); next
    }
    jumped { report() }
    first && NF > 0 {
      first = 0
      if ($0 ~ /:\tjmp / && match($0, /<.*>$/)) { target = substr($0, RSTART + 1, RLENGTH - 2); jumped = 1 }
    }
    END { if (jumped) report() }')
  # Functions kept in sections of their own all start at offset 0, so an
  # address is the section and the offset in it.
  aliases=$(readelf -sW --demangle "$obj" | awk '$4 == "FUNC" && $5 != "WEAK" && /ColumnTag</ {
      key = $8; for (i = 9; i <= NF; ++i) key = key " " $i
      gsub(/ColumnTag<[0-9]>/, "ColumnTag<c>", key)
      if (($7, $2, key) in seen) print "one address for two columns: " $0; seen[$7, $2, key] = 1 }')
  if [ -n "$folded$aliases" ]; then
    echo "$obj has folded column functions:"
    echo "$folded$aliases" | head -5
    failed=1
  fi
done

[ $failed -eq 0 ] && echo "Instruction sets: $(wc -w <<<"$objects") objects within their columns."
exit $failed
