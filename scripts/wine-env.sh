# Sourced with the prefix folder as its argument: the environment in which
# the Windows cross build's programs run under Wine. A 64-bit prefix of the
# build's own; error messages of the module loader only (a DLL that does not
# load is otherwise silent, exit code 53); no Mono or Gecko installer; and
# no debugger, with which a crashing program can exit with 0.
export WINEPREFIX=$1
export WINEARCH=win64
export WINEDEBUG=-all,err+module
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
