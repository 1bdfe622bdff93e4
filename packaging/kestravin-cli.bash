# bash completion for kestravin-cli                       -*- shell-script -*-
# Needs nothing but bash itself: it works with or without the bash-completion package.

# Adds the folders and the files with one of the extensions (any file when there are none)
# that start with $1.
_kestravin_cli_files() {
    local cur=$1 ext
    shift
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    if (($# == 0)); then
        COMPREPLY+=($(compgen -f -- "$cur"))
        return
    fi
    COMPREPLY+=($(compgen -d -- "$cur"))
    for ext in "$@"; do
        COMPREPLY+=($(compgen -f -X "!*.$ext" -- "$cur"))
        COMPREPLY+=($(compgen -f -X "!*.${ext^^}" -- "$cur"))
    done
}

# The words from $@ that start with $cur.
_kestravin_cli_words() {
    local IFS=$' \t\n'
    COMPREPLY+=($(compgen -W "$*" -- "$cur"))
}

_kestravin_cli() {
    local program=$1 line=${COMP_LINE:0:COMP_POINT}
    local -a words
    # The line is split on blanks only, so that "tp:1:2" and "--chunk=user" stay one word.
    read -ra words <<<"$line"
    [[ $line =~ [[:space:]]$ ]] && words+=("")
    local cur=${words[-1]} prev=
    ((${#words[@]} > 1)) && prev=${words[-2]}
    if [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi
    COMPREPLY=()

    # The value of an option.
    case $prev in
    --template | --old-template)
        _kestravin_cli_files "$cur" h ini
        ;;
    --to-template) _kestravin_cli_files "$cur" h ;;
    --into) _kestravin_cli_files "$cur" bin ;;
    --script | --log | --backup)
        _kestravin_cli_files "$cur"
        ;;
    --samples)
        compopt -o filenames 2>/dev/null
        local IFS=$'\n'
        COMPREPLY=($(compgen -d -- "$cur"))
        ;;
    --chunk | --old-chunk | --new-chunk) _kestravin_cli_words default user ;;
    --filter) _kestravin_cli_words tv radio both ;;
    --write) _kestravin_cli_words default user default,user ;;
    --node)
        _kestravin_cli_words all sat: tp:
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *: ]] && compopt -o nospace 2>/dev/null
        ;;
    --port)
        # The numbers and the paths of the port list, as "kestravin-cli ports" prints it.
        local number path rest ports=()
        while read -r number path rest; do
            ports+=("$number" "$path")
        done < <("$program" ports 2>/dev/null)
        _kestravin_cli_words "${ports[@]}"
        ;;
    --timeout-scale) ;;
    *) prev= ;;
    esac
    if [[ -n $prev ]]; then
        # bash replaces only what follows the last ':' of the word.
        if [[ $cur == *:* && $COMP_WORDBREAKS == *:* ]]; then
            local strip=${cur%"${cur##*:}"} i
            for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=${COMPREPLY[i]#"$strip"}; done
        fi
        return
    fi

    # The command, the subcommand of template, and how many arguments are already there.
    local command= sub= count=0 word i
    for ((i = 1; i < ${#words[@]} - 1; i++)); do
        word=${words[i]}
        case $word in
        --template | --chunk | --old-chunk | --new-chunk | --old-template | --to-template | --into | --node | --filter | --write | --script | --samples | --port | --timeout-scale | --log | --backup)
            ((i++))
            ;;
        -*) ;;
        *)
            if [[ -z $command ]]; then
                command=$word
            elif [[ $command == template && -z $sub ]]; then
                sub=$word
            else
                ((count++))
            fi
            ;;
        esac
    done

    local global="--template --yes --no --help --version"
    if [[ $cur == -* ]]; then
        case $command in
        list | csv) _kestravin_cli_words --chunk --node --filter ;;
        summary) _kestravin_cli_words --chunk --node --filter --rows ;;
        check) _kestravin_cli_words --chunk ;;
        diff) _kestravin_cli_words --chunk --old-chunk --new-chunk --old-template --json ;;
        convert) _kestravin_cli_words --to-template --chunk --into --cut ;;
        export | edit) _kestravin_cli_words --chunk --write ;;
        save) _kestravin_cli_words --chunk --write --script ;;
        sample) _kestravin_cli_words --samples ;;
        ports) _kestravin_cli_words --probe ;;
        upload) _kestravin_cli_words --port --timeout-scale --log ;;
        download) _kestravin_cli_words --port --default --user --timeout-scale --log --backup --show-changes --verify ;;
        esac
        _kestravin_cli_words $global
        return
    fi

    local data=(bin ddf df2)
    case $command in
    "")
        _kestravin_cli_words crc chunks template list csv summary check diff convert export save edit sample ports upload download
        ;;
    template)
        if [[ -z $sub ]]; then
            _kestravin_cli_words compile show
        elif [[ $sub == compile ]]; then
            if ((count == 0)); then _kestravin_cli_files "$cur" h; else _kestravin_cli_files "$cur"; fi
        fi
        ;;
    crc) ((count == 0)) && _kestravin_cli_files "$cur" ;;
    chunks | sample | upload | download) ((count == 0)) && _kestravin_cli_files "$cur" bin ;;
    list | csv | summary | check | save) ((count == 0)) && _kestravin_cli_files "$cur" "${data[@]}" ;;
    export | diff | convert) ((count < 2)) && _kestravin_cli_files "$cur" "${data[@]}" ;;
    edit)
        if ((count == 0)); then
            _kestravin_cli_files "$cur" "${data[@]}"
        elif ((count == 1)); then
            _kestravin_cli_files "$cur"
        fi
        ;;
    esac
}

complete -F _kestravin_cli kestravin-cli
