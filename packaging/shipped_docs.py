#!/usr/bin/env python3
"""Writes the guides as an installation ships them (README.md, guida.md,
scripts.md, side by side in the documentation folder), their links made to
point at the installed files: a lesson's script in the lessons' folder, a guide
beside it, the licence to the copyright file. A link to anything the
installation does not hold (a picture, a source file, a page address) keeps
only its text, and a picture is left out.

Usage: shipped_docs.py SOURCE_ROOT OUT_FOLDER LESSONS_FROM_DOCS
  LESSONS_FROM_DOCS: the lessons' folder as a path relative to the
  documentation folder (../../sorgenti-e-fronti/lessons under /usr/share)
"""
import os
import posixpath
import re
import sys

# What each shipped guide is in the source tree.
GUIDES = {'README.md': 'README.md', 'docs/guida.md': 'guida.md', 'docs/scripts.md': 'scripts.md'}
LINK = re.compile(r'(!?)\[((?:[^\]`]|`[^`]*`)*)\]\(([^)\s]+)\)')
# A link that stands alone in parentheses, as "(GIF)" after a lesson.
ASIDE = re.compile(r' \((\[[^\]]+\]\([^)\s]+\))\)')


def installed(target, lessons):
    """The link's target in the documentation folder, or None."""
    path, _, anchor = target.partition('#')
    anchor = '#' + anchor if anchor else ''
    if path in GUIDES:
        return GUIDES[path] + anchor
    if path in ('LICENSE', 'packaging/copyright'):
        return 'copyright'
    if path.startswith('docs/lessons/') and path.endswith('.script') and '/' not in path[13:]:
        return posixpath.join(lessons, path[13:])
    return None


def rewrite(text, source, root, lessons):
    folder = posixpath.dirname(source)

    def link(m):
        picture, words, target = m.group(1), m.group(2), m.group(3)
        if re.match(r'^[a-z]+:', target) or target.startswith('#'):
            return m.group(0)
        if target.startswith('?'):  # an address's query: nothing on disk
            return words
        path, _, anchor = target.partition('#')
        path = posixpath.normpath(posixpath.join(folder, path))
        if path.endswith('.script') and not os.path.exists(os.path.join(root, path)):
            return words
        there = installed(path + ('#' + anchor if anchor else ''), lessons)
        if picture:
            return ''
        return '[%s](%s)' % (words, there) if there else words

    def aside(m):
        # Left out whole when its link goes nowhere the installation holds.
        return m.group(0) if LINK.sub(link, m.group(1)).startswith('[') else ''

    return LINK.sub(link, ASIDE.sub(aside, text))


def main(argv):
    root, out, lessons = argv[1:4]
    os.makedirs(out, exist_ok=True)
    for source, name in GUIDES.items():
        with open(os.path.join(root, source), encoding='utf-8') as f:
            text = rewrite(f.read(), source, root, lessons)
        with open(os.path.join(out, name), 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main(sys.argv)
