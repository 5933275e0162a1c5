"""The places an export must hold, as the native test writes them: one line
each, "root<TAB>key<TAB>name<TAB>act<TAB>type<TAB>data", key and name as the
hexadecimal digits of their UTF-8, data as those of its bytes."""
from collections import namedtuple

Row = namedtuple('Row', 'root key name act type data')


def read_rows(path):
    rows = []
    with open(path, encoding='ascii') as lines:
        for line in lines:
            root, key, name, act, kind, data = line.rstrip('\n').split('\t')
            rows.append(Row(root, bytes.fromhex(key).decode('utf-8'),
                            bytes.fromhex(name).decode('utf-8'), act, int(kind),
                            bytes.fromhex(data)))
    return rows


def utf16(text):
    """A registry string's bytes: UTF-16 LE with its NUL."""
    return (text + '\0').encode('utf-16-le')


def multi_utf16(texts):
    return b''.join(utf16(text) for text in texts) + utf16('')


def compare(actual, expected):
    """Prints each difference; True when there is none."""
    same = True
    for index in range(max(len(actual), len(expected))):
        got = actual[index] if index < len(actual) else None
        want = expected[index] if index < len(expected) else None
        if got != want:
            print(f'place {index + 1}: read {got!r}, expected {want!r}')
            same = False
    return same
