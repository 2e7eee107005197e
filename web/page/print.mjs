// A print (page.html's @media print): it holds the program's output, the transcript, whose
// details are open while it is printed (where the engine does not show them by the print's
// style alone), and closed again after, as they were.
export function startPrint() {
  const details = document.getElementById('transcript').closest('details');
  let wasOpen = false;
  window.addEventListener('beforeprint', () => {
    wasOpen = details.open;
    details.open = true;
  });
  window.addEventListener('afterprint', () => { details.open = wasOpen; });
}
