// The page's first script, small enough to arrive whole: when a later script of the page does
// not download or stops before the page is running (a missing or cut file), it says so on
// the page instead of leaving "Loading…" up for ever.
'use strict';

(function () {
  const problems = [];
  window.addEventListener('error', (e) => {
    const target = e.target;
    if (target && target.tagName === 'SCRIPT') {
      problems.push(target.getAttribute('src') + ' did not download');
    } else if (!window.pitcrewPageRunning) {
      problems.push((e.filename ? e.filename.replace(/^.*\//, '') + ': ' : '') + (e.message || 'an error'));
    }
  }, true);
  window.addEventListener('load', () => {
    if (window.pitcrewPageRunning || document.body.classList.contains('failed')) return;
    const detail = (problems.length ? problems.join('; ') : 'the page\'s script did not run') +
      '. Check the connection and try again.';
    console.error('Pit Crew: the page did not start: ' + detail);
    document.getElementById('failure-title').textContent = 'A file of the game did not download';
    document.getElementById('failure-detail').textContent = detail;
    document.getElementById('failure-retry').onclick = () => location.reload();
    document.body.classList.add('failed');
  });
})();
