#!/usr/bin/env python3
"""Writes the pages around the program.

  assemble.py site   TEMPLATE GUIDE OUT_HTML SCRIPT...
      the served page: the template with the teachers' guide in it; beside
      it, its scripts (each SCRIPT, the glue among them), joined into one
      file, pagina.js, in the order the page loads them; the .wasm is another
      file beside it.
  assemble.py single TEMPLATE GUIDE OUT_HTML WASM SCRIPT...
      one file that opens from disk: the same page with its scripts joined as
      above inside it, and the program's WebAssembly (base64, compiled in the
      page's head).
"""
import os
import base64
import html
import re
import sys


def inline(markdown_text):
    """The guide's inline marks: code, bold, links."""
    out = []
    for part in re.split(r'(`[^`]+`)', markdown_text):
        if part.startswith('`') and part.endswith('`') and len(part) > 1:
            out.append('<code>%s</code>' % html.escape(part[1:-1]))
            continue
        text = html.escape(part, quote=False)
        text = re.sub(r'\*\*([^*]+)\*\*', r'<strong>\1</strong>', text)
        text = re.sub(r'\[([^\]]+)\]\(([^)\s]+)\)',
                      lambda m: '<a href="%s">%s</a>' % (html.escape(m.group(2)), m.group(1)),
                      text)
        out.append(text)
    return ''.join(out)


# What the guide says only outside the page (how to build or run it from the
# source), between these two lines; they show nowhere.
OUTSIDE_PAGE = re.compile(r'^<!-- fuori dalla pagina -->\n.*?^<!-- fine -->\n', re.M | re.S)


def guide_html(markdown):
    """The small part of Markdown the guide uses: headings, paragraphs, lists,
    tables and code blocks."""
    markdown = OUTSIDE_PAGE.sub('', markdown)
    blocks, para, items, rows, code = [], [], [], [], None

    def flush():
        if para:
            blocks.append('<p>%s</p>' % inline(' '.join(para)))
            para.clear()
        if items:
            tag = 'ol' if items[0][0] else 'ul'
            blocks.append('<%s>%s</%s>' % (tag, ''.join('<li>%s</li>' % inline(t)
                                                      for _, t in items), tag))
            items.clear()
        if rows:
            cells = [[c.strip() for c in r.strip().strip('|').split('|')] for r in rows
                     if not re.match(r'^\|[\s:|-]+\|$', r.strip())]
            head, body = cells[0], cells[1:]
            blocks.append('<table><tr>%s</tr>%s</table>' % (
                ''.join('<th>%s</th>' % inline(c) for c in head),
                ''.join('<tr>%s</tr>' % ''.join('<td>%s</td>' % inline(c) for c in r)
                        for r in body)))
            rows.clear()

    for line in markdown.splitlines():
        if code is not None:
            if line.startswith('```'):
                blocks.append('<pre><code>%s</code></pre>' % html.escape('\n'.join(code)))
                code = None
            else:
                code.append(line)
            continue
        if line.startswith('```'):
            flush()
            code = []
        elif re.match(r'^#{1,4} ', line):
            flush()
            level = min(len(line) - len(line.lstrip('#')) + 1, 5)
            text = line.lstrip('#').strip()
            anchor = re.sub(r'[^a-z0-9]+', '-', text.lower()).strip('-')
            blocks.append('<h%d id="guida-%s">%s</h%d>' % (level, anchor, inline(text), level))
        elif line.startswith('|'):
            if para or items:
                flush()
            rows.append(line)
        elif re.match(r'^(\d+\.|-) ', line):
            if para or rows:
                flush()
            numbered = line[0].isdigit()
            items.append((numbered, line.split(' ', 1)[1]))
        elif line.startswith('  ') and items:
            items[-1] = (items[-1][0], items[-1][1] + ' ' + line.strip())
        elif not line.strip():
            flush()
        else:
            if items or rows:
                flush()
            para.append(line.strip())
    flush()
    return '\n'.join(blocks)


# The single file's program, decoded and compiled as the page starts
# (page/start.js instantiates it); atob where the browser has no
# Uint8Array.fromBase64.
COMPILE_INSIDE = '''<script id="compila">
    window.SORGENTI_COMPILED = (() => {
      const text = "%s";
      if (Uint8Array.fromBase64) return WebAssembly.compile(Uint8Array.fromBase64(text));
      const chars = atob(text);
      const bytes = new Uint8Array(chars.length);
      for (let i = 0; i < chars.length; ++i) bytes[i] = chars.charCodeAt(i);
      return WebAssembly.compile(bytes);
    })();
  </script>'''


def script_tag(source):
    # A script's text ends at the first "</script": none may be inside it.
    return '<script>\n%s\n</script>' % source.replace('</script', '<\\/script')


GLUE = 'sorgenti-e-fronti.js'
JOINED = 'pagina.js'


def join_scripts(page, scripts):
    """The page's scripts, in the order the page loads them, as one script in
    place of the first's tag: one request and one compressed stream instead of
    one each. Their tags must stand together, so that nothing else runs between
    them. The page and the joined text."""
    tag = re.compile(r'<script src="([^"]+)"></script>')
    loaded = [m for m in tag.finditer(page) if m.group(1) in scripts]
    missing = set(scripts) - {m.group(1) for m in loaded}
    if missing:
        sys.exit('assemble.py: the page does not load %s' % ', '.join(sorted(missing)))
    between = tag.sub('', page[loaded[0].start():loaded[-1].end()])
    if re.sub(r'<!--.*?-->', '', between, flags=re.S).strip():
        sys.exit('assemble.py: something stands between the page\'s scripts: %r' % between.strip())
    # Each ends its last statement, whatever the next one begins with.
    text = ''.join(scripts[m.group(1)].rstrip() + ';\n' for m in loaded)
    page = (page[:loaded[0].start()] + '<script src="%s"></script>' % JOINED +
            page[loaded[-1].end():])
    return page, text


def read_scripts(paths):
    return {os.path.basename(path): open(path, encoding='utf-8').read() for path in paths}


def main(argv):
    mode, template, guide, out = argv[1:5]
    page = open(template, encoding='utf-8').read()
    page = page.replace('<!-- guida -->', guide_html(open(guide, encoding='utf-8').read()))
    if mode == 'site':
        page, joined = join_scripts(page, read_scripts(argv[5:]))
        with open(os.path.join(os.path.dirname(out), JOINED), 'w', encoding='utf-8') as f:
            f.write(joined)
    if mode == 'single':
        wasm = argv[5]
        wasm64 = base64.b64encode(open(wasm, 'rb').read()).decode('ascii')
        sources = read_scripts(argv[6:])
        if GLUE not in sources:
            sys.exit('assemble.py: the glue, %s, is not among the scripts' % GLUE)
        page, joined = join_scripts(page, sources)
        # The program is inside the file: nothing to fetch ahead of it, and
        # it is compiled where the served page fetches it, while the rest of
        # the page loads.
        page, preloads = re.subn(r'\s*(<!--[^<]*-->\s*)?<link rel="preload" id="wasm-prima"[^>]*>',
                                 '', page, flags=re.S)
        page, fetches = re.subn(r'<script id="compila">.*?</script>',
                                lambda _: COMPILE_INSIDE % wasm64, page, flags=re.S)
        if preloads != 1 or fetches != 1:
            sys.exit('assemble.py: %s has no <script id="compila"> after its preload' % template)
        page = page.replace('<script src="%s"></script>' % JOINED, script_tag(joined))
        left = re.search(r'<script src="[^"]*"', page)
        if left:
            sys.exit('assemble.py: nothing given for %s' % left.group(0))
    with open(out, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv)
