# bash completion for rosettarium-cli
_rosettarium_cli()
{
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "eval render animate check measure functions curves --help --version" -- "$cur"))
        return
    fi
    command=${COMP_WORDS[1]}
    case $prev in
        --out)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --curve)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "all"$'\n'"$(rosettarium-cli curves 2>/dev/null | cut -f1)" -- "$cur"))
            return ;;
        --step)
            COMPREPLY=($(compgen -W "1 0.5 0.2 0.1" -- "$cur"))
            return ;;
        --scheme)
            COMPREPLY=($(compgen -W "light dark" -- "$cur"))
            return ;;
        --negative)
            COMPREPLY=($(compgen -W "skip mirror" -- "$cur"))
            return ;;
        --mode)
            COMPREPLY=($(compgen -W "bounce restart once" -- "$cur"))
            return ;;
        --format)
            if [[ $command == animate ]]; then
                COMPREPLY=($(compgen -W "gif webp" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "png svg pdf" -- "$cur"))
            fi
            return ;;
        --scale)
            COMPREPLY=($(compgen -W "1 2 3 4" -- "$cur"))
            return ;;
        --formula|--from|--to|--p|--x|--q|--r|--zoom|--size|--p-from|--p-to|--p-step|--delay|--family|--duration)
            return ;;
    esac
    local plot="--formula --curve --from --to --p --q --zoom --fit --no-grid --rotate --size --step --negative --skip-faulted --scheme"
    case $command in
        eval) COMPREPLY=($(compgen -W "--x --p --q --r --help" -- "$cur")) ;;
        render) COMPREPLY=($(compgen -W "$plot --scale --format --family --cartesian --out --help" -- "$cur")) ;;
        measure) COMPREPLY=($(compgen -W "$plot --json --help" -- "$cur")) ;;
        animate) COMPREPLY=($(compgen -W "$plot --p-from --p-to --p-step --mode --delay --trace --duration --format --out --help" -- "$cur")) ;;
        check) COMPREPLY=($(compgen -W "--from --to --p --curve --german --help" -- "$cur")) ;;
        curves) COMPREPLY=($(compgen -W "--own add remove export import set-aside --help" -- "$cur")) ;;
        functions) COMPREPLY=($(compgen -W "--help" -- "$cur")) ;;
    esac
}
complete -F _rosettarium_cli rosettarium-cli
