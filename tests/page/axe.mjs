// axe-core (pinned by package-lock.json) in the page, as the browser tests that audit it run it
// (web.look, web.classroom): WCAG 2.1 A and AA, with text of symbols alone (the keys ← and →,
// −∞ on the plot) measured like any other text, where axe would otherwise leave it to be reviewed
// by eye.
//   await axeFindings(engine[, within])
//                               what axe finds in the engine's document (or frame), or in the
//                               element of the selector within alone: each violation and each
//                               item to review, with its elements and why, as lines; axe's script
//                               is put into the document first where it is not there
//   axeDetail(found)            the first of them, for a check's detail
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const axeOptions = {
  runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  resultTypes: ['violations', 'incomplete'],
  checks: { 'color-contrast': { options: { ignoreUnicode: false } } },
};
let axeSource = null;

export async function axeFindings(engine, within) {
  if (!await engine.evaluate("typeof axe === 'object' && typeof axe.run === 'function'")) {
    axeSource ??= readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
      'utf8');
    await engine.inject(axeSource);
  }
  const context = within ? `document.querySelector(${JSON.stringify(within)})` : 'document';
  const found = await engine.evaluate(`axe.run(${context}, ${JSON.stringify(axeOptions)})
    .then((r) => JSON.stringify([['violation', r.violations], ['to review', r.incomplete]]
      .flatMap(([kind, rules]) => rules.flatMap((rule) => rule.nodes.map((n) =>
        kind + ' ' + rule.id + ' ' + n.target.join(' ') + ': ' +
        [...n.any, ...n.all, ...n.none].map((c) => c.message + (c.relatedNodes.length
          ? ' (' + c.relatedNodes.map((r) => r.target.join(' ')).join(', ') + ')' : ''))
          .join('; '))))))`);
  return JSON.parse(found);
}

export function axeDetail(found) {
  return found.slice(0, 8).join('\n  ') + (found.length > 8 ? `\n  ... ${found.length} in all` : '');
}
