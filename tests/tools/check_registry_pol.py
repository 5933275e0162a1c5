"""Reads the Registry.pol files of a Group Policy folder with Samba's PReg
parser and checks that they hold the expected places with their keys, value
names, types and bytes, and that gpt.ini names the sides that have a file.

usage: check_registry_pol.py <folder> <rows> [<folder> <rows>...]"""
import configparser
import struct
import sys
from pathlib import Path

from samba.dcerpc import preg
from samba.ndr import ndr_unpack

from export_rows import compare, read_rows, utf16

EXTENSION = '{35378EAC-683F-11D2-A89A-00C04FBBCFA2}'
TOOLS = {'Machine': '{D02B1F72-3407-48AE-BA88-E8213C6761F1}',
         'User': '{D02B1F73-3407-48AE-BA88-E8213C6761F1}'}


def expected_entries(rows):
    """Each place as the policy's record: (key, value name, type, data)."""
    sides = {'Machine': [], 'User': []}
    for row in rows:
        side, key = {'HKLM': ('Machine', row.key), 'HKCU': ('User', row.key),
                     'HKCR': ('Machine', 'Software\\Classes\\' + row.key)}[row.root]
        if row.act == 'set':
            entry = (key, row.name, row.type, row.data)
        elif row.act == 'delete':
            entry = (key, '**del.' + row.name, 1, utf16(' '))
        elif row.act == 'create':
            entry = (key, '', 0, b'')
        else:
            parent, _, leaf = key.rpartition('\\')
            entry = (parent, '**DeleteKeys', 1, utf16(leaf))
        sides[side].append(entry)
    return sides


def data_bytes(entry):
    """Samba gives the data decoded by its type; back to the registry's bytes."""
    if entry.type in (1, 2):
        return utf16(entry.data)
    if entry.type == 4:
        return struct.pack('<I', entry.data)
    if entry.type == 11:
        return struct.pack('<Q', entry.data)
    if entry.type == 0 and entry.size:
        # Samba keeps no REG_NONE data; its size is all there is to compare.
        return ('REG_NONE of', entry.size)
    return bytes(entry.data or b'')


def read_side(path):
    parsed = ndr_unpack(preg.file, path.read_bytes())
    if (parsed.header.signature, parsed.header.version) != ('PReg', 1):
        print(f'{path}: header {parsed.header.signature!r} version {parsed.header.version}')
        return None
    return [(e.keyname, e.valuename, e.type, data_bytes(e)) for e in parsed.entries]


def check(folder, rows_file):
    folder = Path(folder)
    ok = True
    expected = expected_entries(read_rows(rows_file))
    for side, entries in expected.items():
        path = folder / side / 'Registry.pol'
        if not entries:
            if path.exists():
                print(f'{path}: written with nothing to hold')
                ok = False
            continue
        for index, entry in enumerate(entries):
            if entry[2] == 0 and entry[3]:
                entries[index] = entry[:3] + (('REG_NONE of', len(entry[3])),)
        actual = read_side(path)
        ok = actual is not None and compare(actual, entries) and ok
    gpt = configparser.ConfigParser()
    gpt.optionxform = str
    gpt.read(folder / 'gpt.ini', encoding='ascii')
    general = gpt['General']
    version = (0x10000 if expected['User'] else 0) | (1 if expected['Machine'] else 0)
    if general.get('Version') != str(version):
        print(f'gpt.ini: Version={general.get("Version")}, expected {version}')
        ok = False
    for side, tool in TOOLS.items():
        names = general.get(f'gPC{side}ExtensionNames')
        wanted = f'[{EXTENSION}{tool}]' if expected[side] else None
        if names != wanted:
            print(f'gpt.ini: gPC{side}ExtensionNames={names}, expected {wanted}')
            ok = False
    return ok


def main(args):
    results = [check(folder, rows) for folder, rows in zip(args[::2], args[1::2])]
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
