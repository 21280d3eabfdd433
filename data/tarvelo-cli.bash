# bash completion for tarvelo-cli: its options, the modes of --reemplazar,
# the formats of --fechas, and folders for ORIGEN and DESTINO (only folders after "--").
_tarvelo_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir -d
            return
        fi
    done

    case $prev in
        --reemplazar)
            COMPREPLY=($(compgen -W 'cambiados preguntar siempre nunca' -- "$cur"))
            return
            ;;
        --fechas)
            COMPREPLY=($(compgen -W 'regional iso' -- "$cur"))
            return
            ;;
        -d | --dias | --desde | --excluir | --excluir-lista | -h | --ayuda | --help | --version)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-d --dias --desde --desde-la-ultima --creados -0 --nul --fechas --excluir --excluir-lista -n --simular --reemplazar -h --ayuda --help --version --' -- "$cur"))
        return
    fi
    _filedir -d
} &&
    complete -F _tarvelo_cli tarvelo-cli
