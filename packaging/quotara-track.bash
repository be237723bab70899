# bash completion for quotara-track: its commands, their options, and the symbols of the
# track files (*.QTS) in the current folder.

_quotara_track_symbols() {
  local f symbols=()
  for f in *.QTS *.qts; do
    [ -e "$f" ] && symbols+=("${f%.*}")
  done
  printf '%s\n' "${symbols[@]}"
}

_quotara_track() {
  local cur prev command i
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  command=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done

  if [ -z "$command" ]; then
    COMPREPLY=($(compgen -W "import import-csv merge show print chart --help --version" -- "$cur"))
    return
  fi
  case $prev in
    --period) COMPREPLY=($(compgen -W "3 5 10 21 30" -- "$cur")); return ;;
    --size) COMPREPLY=($(compgen -W "640x480 800x600 1024x768 1280x1024" -- "$cur")); return ;;
    --out)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -X '!*.@(png|svg|pdf|PNG|SVG|PDF)' -- "$cur") $(compgen -d -- "$cur"))
      return ;;
  esac
  local options=""
  case $command in
    show) options="--period" ;;
    print) options="--full --period" ;;
    chart) options="--full --period --size --out" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  # import SYMBOL FILE...: after the symbol come the capture files.
  local words=0
  for ((i = i + 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --period | --size | --out) ((i++)) ;;
      -*) ;;
      *) ((words++)) ;;
    esac
  done
  if [[ $command == import* && $words -ge 1 ]]; then
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
    return
  fi
  [ "$words" -ge 1 ] && return
  COMPREPLY=($(compgen -W "$(_quotara_track_symbols)" -- "$cur"))
}
complete -F _quotara_track quotara-track
