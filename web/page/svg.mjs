// An SVG element, made with its attributes (each written as given) and, where given, its text:
// the one maker of the pictures' elements (plots.mjs, pick.mjs, runlist.mjs).
export function el(name, attributes, text) {
  const e = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const k in attributes) e.setAttribute(k, attributes[k]);
  if (text !== undefined) e.textContent = text;
  return e;
}
