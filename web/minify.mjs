// The page as the browser gets it: the same scripts and page as in web/, with
// their comments and spaces left out and their local names shortened.
//
//   node minify.mjs scripts OUT_FOLDER SCRIPT...   each SCRIPT into OUT_FOLDER
//   node minify.mjs page TEMPLATE OUT_TEMPLATE      the page (index.html)
//
// The page's scripts are classic scripts that share their top-level names, so
// only the names inside their functions change. The page keeps its markers
// (<!-- guida -->, which web/assemble.py fills in) and every tag as written.
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { minify } from 'terser';

const options = { ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } };

async function small(source, name) {
  const result = await minify(source, options);
  if (typeof result.code !== 'string') throw new Error(`${name}: terser gave nothing`);
  return result.code;
}

// Comments out, and white space only where it separates words: none at the
// ends of a rule, around its braces, after its colons, semicolons and commas.
// A space before a colon stays, as in "a :hover". The page's style has no
// strings in which such spaces would show.
function smallStyle(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ')
    .replace(/\s*([{};,])\s*/g, '$1').replace(/:\s+/g, ':').replace(/;}/g, '}').trim();
}

// Between tags, a run of white space with a line break in it shows as the one
// space it stands for: a line break alone does the same. The page has no <pre>
// or <textarea> whose white space shows as written.
async function smallPage(page, name) {
  if (/<(pre|textarea)\b/i.test(page)) throw new Error(`${name}: white space that shows`);
  const parts = page.split(/(<script\b[^>]*>[\s\S]*?<\/script>|<style\b[^>]*>[\s\S]*?<\/style>)/i);
  const out = [];
  for (const part of parts) {
    const script = /^(<script\b[^>]*>)([\s\S]*?)(<\/script>)$/i.exec(part);
    const style = /^(<style\b[^>]*>)([\s\S]*?)(<\/style>)$/i.exec(part);
    if (script) {
      out.push(script[1] + (script[2].trim() === '' ? '' : await small(script[2], name)) + script[3]);
    } else if (style) {
      out.push(style[1] + smallStyle(style[2]) + style[3]);
    } else {
      out.push(part.replace(/<!--(?! guida -->)[\s\S]*?-->/g, '').replace(/[ \t]*\n\s*/g, '\n'));
    }
  }
  return out.join('');
}

const [mode, ...args] = process.argv.slice(2);
if (mode === 'scripts') {
  const [folder, ...scripts] = args;
  for (const script of scripts) {
    writeFileSync(join(folder, basename(script)), await small(readFileSync(script, 'utf8'), script));
  }
} else if (mode === 'page') {
  const [template, out] = args;
  writeFileSync(out, await smallPage(readFileSync(template, 'utf8'), template));
} else {
  console.error('usage: node minify.mjs scripts OUT_FOLDER SCRIPT... | page TEMPLATE OUT_TEMPLATE');
  process.exit(2);
}
