#!/usr/bin/env bash
# Registers the Windows module with regsvr32 under Wine and checks with
# `reg query` that every key of its registration scripts and its type
# library is there with its values, then that unregistration removes them
# all: check_registration.sh WINE-RUN PREFIX MODULE-FOLDER.
set -uo pipefail
wine_run=$1
prefix=$2
cd "$3"
module=KzOrvoSurr.dll
run() { "$wine_run" "$prefix" "$@"; }

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

path=$(run winepath -w "$PWD/$module")
folder=${path%\\*}
clsid='{E30F8DCF-7BA2-49C7-B950-E1EFA541D953}'
appid='{1557C5DC-D13D-419D-90A3-4EF5993CB91F}'
libid='{BD6B0795-D14B-4DD2-814C-6E740BDDD177}'
iid='{D317E1A1-13FB-4BF7-AC05-3E52E4319F87}'
stub='{00020424-0000-0000-C000-000000000046}'
root='HKEY_CLASSES_ROOT'

# Each tree with the lines `reg query TREE /s` gives for it (blank lines and
# runs of spaces dropped). The type library's FLAGS are the library's own as
# the system reads them: a library loaded from a file has a disk image (8).
trees=("AppID\\$appid" "KzOrvoSurr.OrvoSurrLib.1" "KzOrvoSurr.OrvoSurrLib" "CLSID\\$clsid"
       "TypeLib\\$libid" "Interface\\$iid")
expected=(
"$root\\AppID\\$appid
(Default) REG_SZ KzOrvoSurr"
"$root\\KzOrvoSurr.OrvoSurrLib.1
(Default) REG_SZ OrvoSurrLib Class
$root\\KzOrvoSurr.OrvoSurrLib.1\\CLSID
(Default) REG_SZ $clsid"
"$root\\KzOrvoSurr.OrvoSurrLib
(Default) REG_SZ OrvoSurrLib Class
$root\\KzOrvoSurr.OrvoSurrLib\\CLSID
(Default) REG_SZ $clsid
$root\\KzOrvoSurr.OrvoSurrLib\\CurVer
(Default) REG_SZ KzOrvoSurr.OrvoSurrLib.1"
"$root\\CLSID\\$clsid
(Default) REG_SZ OrvoSurrLib Class
AppID REG_SZ $appid
$root\\CLSID\\$clsid\\InprocServer32
(Default) REG_SZ $path
ThreadingModel REG_SZ Free
$root\\CLSID\\$clsid\\ProgID
(Default) REG_SZ KzOrvoSurr.OrvoSurrLib.1
$root\\CLSID\\$clsid\\Programmable
$root\\CLSID\\$clsid\\TypeLib
(Default) REG_SZ $libid
$root\\CLSID\\$clsid\\VersionIndependentProgID
(Default) REG_SZ KzOrvoSurr.OrvoSurrLib"
"$root\\TypeLib\\$libid\\1.0
(Default) REG_SZ KzOrvoSurr 1.0 Type Library
$root\\TypeLib\\$libid\\1.0\\0
$root\\TypeLib\\$libid\\1.0\\0\\win64
(Default) REG_SZ $path
$root\\TypeLib\\$libid\\1.0\\FLAGS
(Default) REG_SZ 8
$root\\TypeLib\\$libid\\1.0\\HELPDIR
(Default) REG_SZ $folder"
"$root\\Interface\\$iid
(Default) REG_SZ IOrvoSurrLib
$root\\Interface\\$iid\\ProxyStubClsid
(Default) REG_SZ $stub
$root\\Interface\\$iid\\ProxyStubClsid32
(Default) REG_SZ $stub
$root\\Interface\\$iid\\TypeLib
(Default) REG_SZ $libid
Version REG_SZ 1.0"
)

query() { run reg query "HKCR\\$1" /s 2>/dev/null | sed -e 's/^ *//' -e 's/  */ /g' -e '/^$/d'; }

expect_absent() {
  for tree in "${trees[@]}"; do
    run reg query "HKCR\\$tree" >/dev/null 2>&1 && fail "$1: HKCR\\$tree is still there"
  done
}

run regsvr32 /u /s "$module" || fail "regsvr32 /u /s exited with $?"
expect_absent "before registration"

if run regsvr32 /s "$module"; then
  for i in "${!trees[@]}"; do
    got=$(query "${trees[$i]}")
    if [ "$got" != "${expected[$i]}" ]; then
      fail "HKCR\\${trees[$i]} holds:"
      echo "$got"
      echo "expected:"
      echo "${expected[$i]}"
    fi
  done
else
  fail "regsvr32 /s exited with $?"
fi

run regsvr32 /u /s "$module" || fail "regsvr32 /u /s exited with $?"
expect_absent "after unregistration"
run regsvr32 /u /s "$module" || fail "a second regsvr32 /u /s exited with $?"

[ $failed -eq 0 ] && echo "Registration: ${#trees[@]} trees written by regsvr32 /s and removed by /u."
exit $failed
