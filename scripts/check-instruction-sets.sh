#!/usr/bin/env bash
# Disassembles the primitives library's objects and fails when a column uses
# instructions beyond its set: column 0 (the baseline) nothing past SSE2,
# column 1 (*_sse3) nothing past SSE3, columns 2 and 3 (*_ssse3) nothing past
# SSSE3, and no object SSE4.x or AVX.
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
[ $failed -eq 0 ] && echo "Instruction sets: $(wc -w <<<"$objects") objects within their columns."
exit $failed
