#!/usr/bin/env python3
"""Rewrites the known faults of the layout check's allow-list from its latest reports.

Usage: scripts/layout-known-faults.py build/tests/Layout tests/Layout/LayoutAllowList.cpp

Run `ctest -L layout` first. Every finding in the layout-<family>.txt reports that fails, or
that only a known-fault entry lets pass, becomes one entry between the KNOWN FAULTS markers
(one per kind, view and item, in every language); entries nothing matches any more drop out.
The reasoned entries above the markers are kept as they are.
"""
import re, sys, glob, collections
folder = sys.argv[1]
src = sys.argv[2]
pat = re.compile(r'\[(\w+)\] (.*) · (vi|en|de|es|fr|ja|ko|pt-BR|ru|zh-Hans) · (\S+) · (.*?)(?: × (.*?))?: (.*)$')
groups = collections.OrderedDict()
for path in sorted(glob.glob(folder + '/layout-*.txt')):
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if line.startswith('allowed '):
            if ' — known fault: ' not in line:
                continue
            line = line[len('allowed '):line.rindex(' — known fault: ')]
        if not line.startswith('['):
            continue
        m = pat.match(line)
        if not m:
            sys.exit('unparsed: ' + line)
        kind, view, lang, size, item, other, detail = m.groups()
        key = (kind, view, item)
        g = groups.setdefault(key, {'langs': set(), 'detail': None, 'other': other})
        g['langs'].add(lang)
        if g['detail'] is None or lang == 'en':
            g['detail'] = detail
            g['other'] = other

def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

def rx(s):
    return re.sub(r'([.^$*+?()\[\]{}|\\])', r'\\\1', s)

def shorten(d, other):
    d = re.sub(r'\s+', ' ', d)
    if other:
        d = 'over ' + other + ': ' + d
    return d if len(d) <= 110 else d[:109] + '…'

out = []
for (kind, view, item), g in groups.items():
    # Names of QML types carry a number that changes with the build.
    item_rx = re.sub(r'_QMLTYPE_\d+', '_QMLTYPE_[0-9]+', rx(item))
    item_rx = item_rx.replace('_QMLTYPE_\\[0-9\\]\\+', '_QMLTYPE_[0-9]+')
    reason = 'known fault: ' + shorten(g['detail'], g['other'])
    out.append('        {FindingKind::%s, %s, %s,\n         %s},' % (kind, cstr(rx(view)), cstr(item_rx), cstr(reason)))
text = open(src, encoding='utf-8').read()
# Each marker's line from its start, whatever its indentation.
a = text.index('// KNOWN FAULTS BEGIN')
b = text.rindex('\n', 0, text.index('// KNOWN FAULTS END')) + 1
head_end = text.index('\n', a) + 1
# keep the comment lines right after the marker
lines = text[head_end:b].split('\n')
comments = []
for l in lines:
    if l.strip().startswith('//'):
        comments.append(l)
    else:
        break
new = text[:head_end] + '\n'.join(comments) + ('\n' if comments else '') + '\n'.join(out) + ('\n' if out else '') + text[b:]
open(src, 'w', encoding='utf-8').write(new)
print(len(out), 'entries')
