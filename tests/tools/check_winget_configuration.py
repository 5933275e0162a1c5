"""Reads a WinGet configuration as YAML and checks its fields: the schema
line, the 0.2 document, one PSDscResources/Registry resource per place with
a unique id, a description, elevation for every root but the user's own,
Force, and the places it sets against the expected ones, read back as the
resource writes them.

usage: check_winget_configuration.py <file> <rows> [<file> <rows>...]"""
import struct
import sys

import yaml

from export_rows import Row, compare, multi_utf16, read_rows, utf16

SCHEMA = '# yaml-language-server: $schema=https://aka.ms/configuration-dsc-schema/0.2\n'
ROOTS = {'HKEY_LOCAL_MACHINE': 'HKLM', 'HKEY_CURRENT_USER': 'HKCU',
         'HKEY_CLASSES_ROOT': 'HKCR', 'HKEY_USERS': 'HKU', 'HKEY_CURRENT_CONFIG': 'HKCC'}
TYPES = {'String': 1, 'ExpandString': 2, 'Binary': 3, 'DWord': 4, 'MultiString': 7, 'QWord': 11}
SETTINGS = {'Key', 'ValueName', 'ValueType', 'ValueData', 'Ensure', 'Force'}


def data_bytes(kind, data):
    """The bytes the resource writes: it reads its numbers as signed ones."""
    if kind in ('String', 'ExpandString'):
        return utf16(data)
    if kind == 'MultiString':
        return multi_utf16(data)
    if kind == 'DWord':
        return struct.pack('<i', int(data))
    if kind == 'QWord':
        return struct.pack('<q', int(data))
    return bytes.fromhex(data)


def place(settings):
    hive, _, key = settings['Key'].partition('\\')
    root = ROOTS[hive]
    name = settings['ValueName']
    absent = settings['Ensure'] == 'Absent'
    if name == '' and 'ValueType' not in settings and 'ValueData' not in settings:
        return Row(root, key, '', 'remove' if absent else 'create', 0, b'')
    if absent:
        return Row(root, key, name, 'delete', 0, b'')
    kind = settings['ValueType']
    return Row(root, key, name, 'set', TYPES[kind], data_bytes(kind, settings['ValueData']))


def problems(resource, ids):
    settings = resource.get('settings', {})
    directives = resource.get('directives', {})
    found = []
    if resource.get('resource') != 'PSDscResources/Registry':
        found.append(f'resource {resource.get("resource")!r}')
    if not isinstance(resource.get('id'), str) or resource['id'] in ids:
        found.append(f'id {resource.get("id")!r} not unique')
    if not isinstance(directives.get('description'), str) or not directives['description']:
        found.append('no description')
    elevated = settings.get('Key', '').split('\\')[0] != 'HKEY_CURRENT_USER'
    if directives.get('securityContext') != ('elevated' if elevated else None):
        found.append(f'securityContext {directives.get("securityContext")!r}')
    if not set(settings) <= SETTINGS or not {'Key', 'ValueName', 'Ensure'} <= set(settings):
        found.append(f'settings {sorted(settings)}')
    if settings.get('Force') is not True or settings.get('Ensure') not in ('Present', 'Absent'):
        found.append('Force or Ensure')
    if not isinstance(settings.get('ValueName'), str):
        found.append('ValueName not a text')
    return found


def check(path, rows_file):
    with open(path, encoding='utf-8') as file:
        text = file.read()
    if not text.startswith(SCHEMA) or '\t' in text:
        print(f'{path}: no schema line first, or a tab')
        return False
    properties = yaml.safe_load(text)['properties']
    if properties.get('configurationVersion') != '0.2.0':
        print(f'{path}: configurationVersion {properties.get("configurationVersion")!r}')
        return False
    ok = True
    ids = set()
    places = []
    for resource in properties['resources']:
        found = problems(resource, ids)
        if found:
            print(f'{resource.get("id")}: {"; ".join(found)}')
            ok = False
            continue
        ids.add(resource['id'])
        places.append(place(resource['settings']))
    expected = [row if row.act == 'set' else row._replace(type=0, data=b'')
                for row in read_rows(rows_file)]
    return compare(places, expected) and ok


def main(args):
    results = [check(path, rows) for path, rows in zip(args[::2], args[1::2])]
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
