"""Checks a playbook with ansible-core itself: its syntax by
ansible-playbook, every win_regedit task's arguments by the module's own
description of its arguments, and the places the tasks set against the expected
ones, read back as the module writes them.

usage: check_ansible_playbook.py <playbook> <rows> [<playbook> <rows>...]"""
import json
import struct
import subprocess
import sys

from ansible.module_utils.common.arg_spec import ArgumentSpecValidator
from ansible.parsing.dataloader import DataLoader

from export_rows import Row, compare, multi_utf16, read_rows, utf16

MODULE = 'ansible.windows.win_regedit'
TYPES = {'none': 0, 'string': 1, 'expandstring': 2, 'binary': 3, 'dword': 4,
         'multistring': 7, 'qword': 11}
CHECKED_KEYS = ('type', 'choices', 'aliases', 'default', 'required', 'elements')


def module_validator():
    doc = subprocess.run(['ansible-doc', '-j', MODULE], check=True, capture_output=True)
    options = json.loads(doc.stdout)[MODULE]['doc']['options']
    arguments = {name: {key: value for key, value in option.items() if key in CHECKED_KEYS}
                 for name, option in options.items()}
    return ArgumentSpecValidator(arguments)


def data_bytes(kind, data):
    """The bytes the module writes for the data of a type."""
    if kind in ('string', 'expandstring'):
        return utf16(str(data))
    if kind == 'multistring':
        return multi_utf16([str(item) for item in data])
    if kind == 'dword':
        return struct.pack('<I', int(data))
    if kind == 'qword':
        return struct.pack('<Q', int(data))
    return bytes(data)


def place(args):
    root, _, key = args['path'].partition(':\\')
    name = args.get('name')
    if args['state'] == 'absent':
        if args['delete_key'] and not name:
            return Row(root, key, '', 'remove', 0, b'')
        return Row(root, key, name or '', 'delete', 0, b'')
    if name is None and args.get('data') is None:
        return Row(root, key, '', 'create', 0, b'')
    return Row(root, key, name or '', 'set', TYPES[args['type']],
               data_bytes(args['type'], args['data']))


def check(playbook, rows_file, validator):
    with open(playbook, encoding='utf-8') as text:
        if '\t' in text.read():
            print(f'{playbook}: a tab')
            return False
    ok = True
    places = []
    for task in DataLoader().load_from_file(playbook)[0]['tasks']:
        result = validator.validate(task[MODULE])
        if result.error_messages:
            print(f'{task["name"]}: {result.error_messages}')
            ok = False
            continue
        places.append(place(result.validated_parameters))
    expected = [row if row.act == 'set' else row._replace(type=0, data=b'')
                for row in read_rows(rows_file)]
    return compare(places, expected) and ok


def main(args):
    playbooks, rows = args[::2], args[1::2]
    syntax = subprocess.run(['ansible-playbook', '--syntax-check', '-i', 'localhost,', *playbooks],
                            capture_output=True, text=True)
    if syntax.returncode:
        print(syntax.stdout + syntax.stderr)
        return 1
    validator = module_validator()
    results = [check(playbook, rows_file, validator) for playbook, rows_file in zip(playbooks, rows)]
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
