#!/usr/bin/python3
"""The web page in a real browser: headless Chromium driven by Selenium.

The page on the virtual clock must give the runner's screens byte for byte;
played with real input it must lock the pointer, select, order, show the map
and end on Esc; and it must keep the game's pace of two frames a timer tick.

  browser_test.py --site DIR --runner KESTROM_HEADLESS --data DIR --tests DIR
"""
import argparse
import base64
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import struct
import threading
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

OPTIONS = None  # the command line

# Seed, script in tests/ (or None), frames: the runs whose last screens must match.
SCREEN_CASES = [
    (12345, 'scripts/alt_map.txt', 40),
    (12345, 'scripts/box_select_group.txt', 60),
    (12345, 'scripts/right_click_attack.txt', 400),
    (12345, 'scripts/delete_key.txt', 60),
    (12345, 'scripts/target_lines.txt', 40),
    (12345, 'scripts/follow.txt', 80),
    # Orders to every group, boxes, the map, the test keys "s", "f" and "d", many
    # explosions: the battle that tells builds apart if their numbers differ.
    (2026, 'crossbuild/battle.txt', 2000),
    (3, None, 2000),
    (2024, None, 2000),
]

TICKS_PER_SECOND = 1193182 / 65536

# Seconds from a browser's start to when its own start-up work is over.
BROWSER_SETTLES = 40

# A page that only redraws a 320 x 200 canvas, shown at twice its size, 36 times
# a second: what the page's CPU is measured against. As bare.html?sound, a
# click also starts a quiet tone at the page's sampling rate and latency: the
# same page with the browser's audio output running, as a page with sound has it.
BARE_PAGE = '''<!doctype html><canvas id="c" width="320" height="200"
  style="width:640px;height:400px;image-rendering:pixelated"></canvas><script>
var ctx = document.getElementById('c').getContext('2d'), img = ctx.createImageData(320, 200), n = 0;
setInterval(function () {
  for (var i = 0; i < img.data.length; i += 4) {
    img.data[i] = (i + n) & 255; img.data[i + 1] = n & 255; img.data[i + 2] = 99; img.data[i + 3] = 255;
  }
  n++;
  ctx.putImageData(img, 0, 0);
}, 1000 / 36);
window.heard = false;
if (location.search === '?sound') document.onpointerdown = function () {
  if (window.heard) return;
  var a = new AudioContext({ sampleRate: 48000, latencyHint: 'playback' });
  var tone = a.createOscillator(), level = a.createGain();
  level.gain.value = 0.05;
  tone.connect(level).connect(a.destination);
  tone.start();
  window.heard = true;
};
</script>'''

# The recording the replay tests watch: the long battle of the build comparison,
# which carries its seed as the window's recordings do. Served beside the page
# under this name.
RECORDING_NAME = 'recording.txt'
RECORDING_SEED = 2026
RECORDING_LAST = 1972  # its last event's frame


def chromium_options(user_dir):
    o = webdriver.ChromeOptions()
    for a in ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--window-size=1280,900',
              '--user-data-dir=' + user_dir]:
        o.add_argument(a)
    if os.geteuid() == 0:  # Chromium's sandbox refuses to run as root
        o.add_argument('--no-sandbox')
    o.binary_location = '/usr/bin/chromium'
    o.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return o


class Page:
    """A served copy of the site with the test scripts beside it, and one browser."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix='kestrom-web-')
        shutil.copytree(OPTIONS.site, self.dir, dirs_exist_ok=True)
        for _, script, _ in SCREEN_CASES:  # served by their file names
            if script:
                shutil.copy(os.path.join(OPTIONS.tests, script), self.dir)
        self.recording = os.path.join(self.dir, RECORDING_NAME)
        shutil.copy(os.path.join(OPTIONS.tests, 'crossbuild/battle.txt'), self.recording)

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(
            ('127.0.0.1', 0), functools.partial(Quiet, directory=self.dir))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = 'http://127.0.0.1:%d/kestrom.html' % self.server.server_address[1]
        with open(os.path.join(self.dir, 'bare.html'), 'w') as f:
            f.write(BARE_PAGE)
        self.profile = tempfile.mkdtemp(prefix='kestrom-chromium-')
        self.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'),
                                       options=chromium_options(self.profile))
        self.started = time.time()

    def close(self):
        self.driver.quit()
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def settle(self):
        """Waits until the browser is past its own work of the first half minute: its start,
        then, about 30 seconds in, a round of housekeeping in every one of its processes
        (a quarter of a core's second), whatever page it shows."""
        time.sleep(max(0.0, self.started + BROWSER_SETTLES - time.time()))

    def wait_for(self, script, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            value = self.js('return ' + script)
            if value:
                return value
            time.sleep(0.02)
        raise AssertionError('timed out waiting for ' + script)

    def screen(self):
        text = self.js('var s = kestrom.screen(); var t = "";'
                       'for (var i = 0; i < s.length; i += 8000)'
                       '  t += String.fromCharCode.apply(null, s.subarray(i, i + 8000));'
                       'return btoa(t);')
        return base64.b64decode(text)

    def console(self):
        return [e['message'] for e in self.driver.get_log('browser')]

    def canvas_rgb(self):
        """The canvas's 320 x 200 pixels as (r, g, b) triples: of the offscreen canvas that the
        page draws in where the browser has one, else of the canvas itself."""
        text = self.js('var s = Module.screens && Module.screens["#screen"];'
                       'var x = s ? s.ctx : document.getElementById("screen").getContext("2d");'
                       'var d = x.getImageData(0, 0, 320, 200).data; var t = "";'
                       'for (var i = 0; i < d.length; i += 8000)'
                       '  t += String.fromCharCode.apply(null, d.subarray(i, i + 8000));'
                       'return btoa(t);')
        rgba = base64.b64decode(text)
        return [tuple(rgba[i:i + 3]) for i in range(0, len(rgba), 4)]

    def catch_downloads(self):
        """From now on the page's downloads land in window.downloads instead of on disk."""
        self.js('window.downloads = [];'
                'HTMLAnchorElement.prototype.click = function () {'
                '  var a = this;'
                '  fetch(a.href).then(function (r) { return r.arrayBuffer(); }).then(function (b) {'
                '    var u = new Uint8Array(b), t = "";'
                '    for (var i = 0; i < u.length; i += 8000)'
                '      t += String.fromCharCode.apply(null, u.subarray(i, i + 8000));'
                '    window.downloads.push({name: a.download, data: btoa(t)});'
                '  });'
                '};')

    def download(self):
        d = self.wait_for('window.downloads.length > 0 && window.downloads.shift()')
        return d['name'], base64.b64decode(d['data'])


def decode_indexed_png(data):
    """The palette indices and the palette of an 8-bit indexed PNG without filters."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG file'
    at, idat, palette, header = 8, b'', [], None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
    width, height, depth, colour_type = header[:4]
    assert (depth, colour_type) == (8, 3), 'not 8-bit indexed'
    raw = zlib.decompress(idat)
    rows = [raw[y * (width + 1):(y + 1) * (width + 1)] for y in range(height)]
    assert all(r[0] == 0 for r in rows), 'filtered rows'
    return (width, height), b''.join(r[1:] for r in rows), palette


def run_runner(seed, script, frames, *options):
    """kestrom-headless on a copy of the data set: its standard output, and the files it wrote."""
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, 'data')
        shutil.copytree(OPTIONS.data, data)
        cmd = [OPTIONS.runner, '--data', data, '--seed', str(seed), '--frames', str(frames)]
        if script:
            cmd += ['--script', os.path.join(OPTIONS.tests, script)]
        cmd += [o.replace('HOME', home) for o in options]
        out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, text=True).stdout
        files = {}
        for name in os.listdir(home):
            if os.path.isfile(os.path.join(home, name)):
                with open(os.path.join(home, name), 'rb') as f:
                    files[name] = f.read()
        return out, files


def click_to_start(page):
    """The page's new game waits under its start card; a click on the battle starts it."""
    page.wait_for('window.kestrom && document.getElementById("status").hidden')
    ActionChains(page.driver).click(page.driver.find_element('id', 'screen')).perform()
    page.wait_for('kestrom.frame >= 1')


def runner_screen(seed, script, frames):
    return run_runner(seed, script, frames, '--dump', '%d:HOME/screen.raw' % frames)[1]['screen.raw']


def runner_wav(seed, script, frames):
    return run_runner(seed, script, frames, '--wav', 'HOME/run.wav')[1]['run.wav']


def runner_output(seed, script, frames):
    return run_runner(seed, script, frames)[0]


class ScreensMatchTheRunner(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_the_last_screen_of_each_run_is_the_runners_byte_for_byte(self):
        for seed, script, frames in SCREEN_CASES:
            with self.subTest(seed=seed, script=script, frames=frames):
                query = '?seed=%d&frames=%d' % (seed, frames)
                if script:
                    query += '&script=' + os.path.basename(script)
                self.page.driver.get(self.page.url + query)
                self.page.wait_for('window.kestrom && window.kestrom.done', timeout=120)
                self.assertEqual(self.page.js('return kestrom.frame'), frames)
                self.assertEqual(self.page.js('return kestrom.exitCode'), 0)
                web = self.page.screen()
                native = runner_screen(seed, script, frames)
                self.assertEqual(len(web), 64000)
                differing = sum(a != b for a, b in zip(web, native))
                self.assertEqual(differing, 0, '%d of 64,000 pixels differ' % differing)

    def test_the_pages_samples_are_the_runners_wav(self):
        # The build comparison's battle to frame 600: beams, shots, explosions, ships lost.
        seed, script, frames = 2026, 'crossbuild/battle.txt', 600
        self.page.driver.get(self.page.url + '?seed=%d&frames=%d&script=%s' %
                             (seed, frames, os.path.basename(script)))
        self.page.wait_for('window.kestrom && window.kestrom.done', timeout=120)
        text = self.page.js('var s = kestrom.sound(); var t = "";'
                            'for (var i = 0; i < s.length; i += 8000)'
                            '  t += String.fromCharCode.apply(null, s.subarray(i, i + 8000));'
                            'return btoa(t);')
        web = base64.b64decode(text)
        wav = runner_wav(seed, script, frames)
        self.assertGreater(len(web), 48000 * 4 * 10)
        self.assertEqual(len(web), len(wav) - 44)
        self.assertTrue(web == wav[44:], 'the samples differ from the runner\'s')

    def test_a_script_that_is_not_there_ends_the_run_with_the_runners_usage_code(self):
        self.page.driver.get(self.page.url + '?seed=1&frames=5&script=missing.txt')
        self.page.wait_for('window.kestrom && window.kestrom.done')
        self.assertEqual(self.page.js('return kestrom.exitCode'), 64)
        self.assertTrue(any('missing.txt' in line for line in self.page.console()))

    # A query the runner refuses, and words the page must show for it.
    REFUSED = [
        ('seed=-1&frames=5', 'seed needs a number'),
        ('seed=abc&frames=5', 'seed needs a number'),
        ('seed=' + '9' * 30 + '&frames=5', 'seed needs a number'),
        ('seed=1&frames=0', 'frames needs a frame number'),
        ('seed=1&frames=5&script=nonexistent', 'nonexistent'),
        ('seed=1', 'would never end'),
    ]

    def test_every_refused_run_says_why_in_the_page_and_the_title(self):
        for query, words in self.REFUSED:
            with self.subTest(query=query):
                self.page.driver.get(self.page.url + '?' + query)
                self.page.wait_for('window.kestrom && kestrom.done && kestrom.failure')
                self.assertEqual(self.page.js('return kestrom.exitCode'), 64)
                failure = self.page.driver.find_element('id', 'failure')
                self.assertTrue(failure.is_displayed())
                self.assertIn(words, failure.text)
                self.assertIn('cannot start', self.page.js('return document.title'))

    def test_a_very_long_run_asks_first_and_starts_only_when_told(self):
        p = self.page
        p.driver.get(p.url + '?seed=1&frames=999999999')
        p.wait_for('window.kestrom && kestrom.failure')
        self.assertIn('long run', p.driver.find_element('id', 'failure').text)
        time.sleep(0.5)
        self.assertFalse(p.js('return !!(window.Module && Module._kestrom_screen)'))
        p.driver.find_element('xpath', '//button[text()="Run it"]').click()
        p.wait_for('window.kestrom && kestrom.frame > 10')
        self.assertFalse(p.driver.find_element('id', 'failure').is_displayed())


class PageFailures(unittest.TestCase):
    """What the page says when it cannot run at all."""

    def setUp(self):
        self.page = Page()

    def tearDown(self):
        self.page.close()

    def test_without_webassembly_the_page_says_so(self):
        p = self.page
        p.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                 {'source': 'delete window.WebAssembly;'})
        p.driver.get(p.url)
        p.wait_for('window.kestrom && kestrom.failure')
        text = p.driver.find_element('id', 'failure').text
        self.assertIn('WebAssembly', text)
        self.assertIn('cannot run Kestrom', p.js('return document.title'))
        self.assertFalse(p.driver.find_element('id', 'status').is_displayed())

    def test_a_failed_download_says_what_to_do(self):
        p = self.page
        os.remove(os.path.join(p.dir, 'kestrom.data'))
        p.driver.get(p.url)
        p.wait_for('window.kestrom && kestrom.failure')
        failure = p.driver.find_element('id', 'failure')
        self.assertIn('could not be loaded', failure.text)
        self.assertIn('reload', failure.text)

    def test_without_javascript_the_page_says_so(self):
        p = self.page
        p.driver.execute_cdp_cmd('Emulation.setScriptExecutionDisabled', {'value': True})
        p.driver.get(p.url)
        self.assertIn('needs JavaScript', p.driver.find_element('tag name', 'body').text)


ICONS_SCRIPT = '''
    var done = arguments[arguments.length - 1];
    var links = Array.prototype.map.call(document.querySelectorAll('link[rel~=icon]'),
                                         function (l) { return [l.href, l.sizes.value]; });
    fetch(document.querySelector('link[rel=manifest]').href).then(function (r) {
      return r.json(); }).then(function (m) {
      var all = links.concat(m.icons.map(function (i) {
        return [new URL(i.src, location.href).href, i.sizes]; }));
      return Promise.all(all.map(function (entry) {
        return new Promise(function (ok) {
          var img = new Image();
          img.onload = function () { ok([entry[1], img.naturalWidth, img.naturalHeight]); };
          img.onerror = function () { ok([entry[1], 0, 0]); };
          img.src = entry[0];
        });
      })).then(function (r) { done([m.name, r]); });
    });'''


class TheApp(unittest.TestCase):
    """The icons, the manifest and the service worker: the second visit needs no network."""

    def setUp(self):
        self.page = Page()

    def tearDown(self):
        self.page.close()

    def test_the_manifest_and_its_icons_load(self):
        p = self.page
        p.driver.get(p.url)
        click_to_start(p)
        name, icons = p.driver.execute_async_script(ICONS_SCRIPT)
        self.assertEqual(name, 'Kestrom')
        self.assertGreaterEqual(len(icons), 5)
        for sizes, w, h in icons:  # each as large as it says, and a picture at all
            self.assertEqual('%dx%d' % (w, h), sizes)
        self.assertIn(256, [w for _, w, _ in icons])

    def test_a_reload_without_the_network_plays(self):
        p = self.page
        p.driver.get(p.url)
        click_to_start(p)
        p.wait_for('navigator.serviceWorker.controller !== null', timeout=60)
        p.driver.execute_cdp_cmd('Network.enable', {})
        p.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': 0, 'uploadThroughput': 0})
        p.driver.get(p.url + '?again=1')  # the page whatever its query
        click_to_start(p)
        p.wait_for('kestrom.frame >= 20', timeout=60)
        self.assertIsNone(p.js('return kestrom.failure'))
        # And the deterministic mode offline gives the runner's screen.
        p.driver.get(p.url + '?seed=3&frames=50')
        p.wait_for('window.kestrom && kestrom.done', timeout=60)
        self.assertEqual(p.screen(), runner_screen(3, None, 50))

    def test_a_new_build_replaces_the_old_one_whole(self):
        p = self.page
        p.driver.get(p.url)
        click_to_start(p)
        p.wait_for('navigator.serviceWorker.controller !== null', timeout=60)
        old = p.driver.execute_async_script(
            'caches.keys().then(arguments[arguments.length - 1]);')
        self.assertEqual(len(old), 1)
        # A new build: another page and another worker.
        with open(os.path.join(p.dir, 'kestrom.html'), 'a') as f:
            f.write('<!-- the next build -->\n')
        with open(os.path.join(p.dir, 'kestrom-sw.js')) as f:
            worker = f.read()
        with open(os.path.join(p.dir, 'kestrom-sw.js'), 'w') as f:
            f.write(re.sub(r"VERSION = '[^']*'", "VERSION = 'next'", worker))
        p.driver.execute_async_script('var done = arguments[arguments.length - 1];'
                                      'navigator.serviceWorker.getRegistration()'
                                      '.then(function (r) { return r.update(); }).then(done, done);')
        p.wait_for('window.kestromCaches = caches.keys().then(function (k) {'
                   '  window.cacheNames = k; }) && window.cacheNames &&'
                   ' window.cacheNames.join() === "kestrom-next"', timeout=60)
        cached = p.driver.execute_async_script(
            'var done = arguments[arguments.length - 1];'
            'caches.open("kestrom-next").then(function (c) { return c.match("kestrom.html"); })'
            '.then(function (r) { return r.text(); }).then(done);')
        self.assertIn('the next build', cached)
        p.driver.get(p.url)
        click_to_start(p)
        # (The comment comes after the html element: the document's last node.)
        self.assertIn('the next build', p.js('return document.lastChild.textContent'))


def chromium_cpu_ticks(driver):
    """User and system clock ticks of each of the browser's processes (chromedriver's child
    and its children), by process id."""
    pid = driver.service.process.pid
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        try:
            for task in os.listdir('/proc/%d/task' % p):
                with open('/proc/%d/task/%s/children' % (p, task)) as f:
                    todo += [int(c) for c in f.read().split()]
        except OSError:
            pass
    ticks = {}
    for p in tree[1:]:  # not chromedriver itself
        try:
            with open('/proc/%d/stat' % p) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            ticks[p] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks


class CpuMeter:
    """The browser's CPU from now on, in per cent of a core. Counted process by process: a
    process that ends on the way (the renderer of a page left behind) takes its ticks with
    it, and must not take them off the others' count."""

    def __init__(self, driver):
        self.driver = driver
        self.ticks, self.t0 = chromium_cpu_ticks(driver), time.time()

    def percent(self):
        now = chromium_cpu_ticks(self.driver)
        used = sum(t - self.ticks.get(p, 0) for p, t in now.items())
        return 100 * used / os.sysconf('SC_CLK_TCK') / (time.time() - self.t0)


class Play:
    """A page of its own for each test, played: its state, its frames, an empty place."""

    def setUp(self):
        self.page = Page()

    def tearDown(self):
        self.page.close()

    def state(self):
        return self.page.js('return kestrom.state()')

    def wait_frames(self, n):
        target = self.page.js('return kestrom.frame') + n
        self.page.wait_for('kestrom.frame >= %d' % target)

    def empty_place(self, s):
        """A point of the battle view that is more than 30 pixels from every craft."""
        for y in range(20, 190, 10):
            for x in range(20, 270, 10):
                if all(abs(c['X'] - s['ViewX'] - x) + abs(c['Y'] - s['ViewY'] - y) > 30
                       for c in s['crafts']):
                    return (x, y)
        raise AssertionError('no empty place in the battle view')


class LivePlay(Play, unittest.TestCase):
    def move_pointer_to(self, target):
        """The locked pointer to a screen pixel, in steps of what the game saw."""
        for _ in range(5):
            m = self.state()['mouse']
            if (m['x'], m['y']) == target:
                return
            ActionChains(self.page.driver).move_by_offset(
                2 * (target[0] - m['x']), (target[1] - m['y']) * 12 // 5).perform()
            self.wait_frames(2)
        raise AssertionError('the pointer did not reach %s' % (target,))

    def test_a_player_selects_orders_looks_at_the_map_and_ends_the_game(self):
        p = self.page
        start = time.time()
        p.driver.get(p.url)
        p.wait_for('window.kestrom && document.getElementById("status").hidden')
        print('\nthe start card %.2f s after the page was asked for' % (time.time() - start),
              file=sys.stderr)
        canvas = p.driver.find_element('id', 'screen')
        # The whole-number scale in the 4:3 shape: 1280 x 900 holds 640 x 480.
        self.assertEqual((canvas.size['width'], canvas.size['height']), (640, 480))

        # Under the start card the PC stands still, the pointer moving over it or not.
        actions = ActionChains(p.driver)
        actions.move_to_element_with_offset(canvas, 100 * 2 - 320 + 1, 50 * 12 // 5 - 240 + 1)
        actions.perform()
        time.sleep(1)
        self.assertEqual(p.js('return kestrom.frame'), 0)
        opening = self.state()  # the battle as the start-up set it: its opening view

        # The click starts the game with the game's cursor where it fell, (100, 50) of
        # 320 x 200, locks the pointer, and reaches the game no further.
        ActionChains(p.driver).click().perform()
        p.wait_for('kestrom.frame >= 1')
        p.wait_for('document.pointerLockElement === document.getElementById("screen")')
        self.wait_frames(2)
        s = self.state()
        self.assertEqual((s['mouse']['x'], s['mouse']['y']), (100, 50))
        self.assertEqual(s['BoxState'], 0)
        # The battle's opening view still: nothing slid away.
        self.wait_frames(20)
        s = self.state()
        self.assertEqual((s['ViewX'], s['ViewY']), (opening['ViewX'], opening['ViewY']))

        # To the top left corner: the view scrolls onto the player's fleet.
        ActionChains(p.driver).move_by_offset(-300, -200).perform()  # past (0, 0)
        p.wait_for('kestrom.state().ViewX <= -240')
        ActionChains(p.driver).move_by_offset(2 * 20, 12 * 20 // 5).perform()  # to (20, 20)
        self.wait_frames(2)
        s = self.state()
        # The motion's fractions of a pixel are kept, so a row either way is right.
        self.assertLessEqual(abs(s['mouse']['x'] - 20) + abs(s['mouse']['y'] - 20), 1)
        view = (s['ViewX'], s['ViewY'])

        # A box round most of the battle view selects the player's ships in it, and no others.
        ActionChains(p.driver).click_and_hold().perform()
        self.wait_frames(3)
        ActionChains(p.driver).move_by_offset(2 * 240, 12 * 160 // 5).perform()
        self.wait_frames(3)
        ActionChains(p.driver).release().perform()
        self.wait_frames(3)
        s = self.state()
        self.assertEqual((s['ViewX'], s['ViewY']), view)
        selected = [c for c in s['crafts'] if c['Selected']]
        self.assertGreater(len(selected), 0)
        self.assertTrue(all(c['Side'] == 1 for c in selected))

        # A right click on empty space orders them there: they make for it, and a marker shows it.
        target = self.empty_place(s)
        self.move_pointer_to(target)
        ActionChains(p.driver).context_click().perform()
        self.wait_frames(3)
        s = self.state()
        goal = (target[0] + s['ViewX'], target[1] + s['ViewY'])
        ordered = [c for c in s['crafts'] if c['Selected']]
        self.assertEqual(len(ordered), len(selected))
        # Moving there, or there already; a ship may have turned on an enemy near it since.
        self.assertTrue(all(c['Mode'] in (3, 4, 5) for c in ordered))
        for c in ordered:
            if c['Mode'] != 3:
                self.assertLess(abs(c['GoalX'] - goal[0]) + abs(c['GoalY'] - goal[1]), 200)
        self.assertGreater(sum(c['Mode'] == 5 for c in ordered), len(ordered) // 2)
        self.assertTrue(any(m['Colour'] == 70 for m in s['markers']))

        # Alt shows the map: Page Up with Alt held makes its scale one larger.
        scale = s['MapScale']
        ActionChains(p.driver).key_down(Keys.ALT).perform()
        self.wait_frames(3)
        ActionChains(p.driver).send_keys(Keys.PAGE_UP).perform()
        self.wait_frames(3)
        ActionChains(p.driver).key_up(Keys.ALT).perform()
        self.wait_frames(3)
        s = self.state()
        self.assertEqual(s['MapScale'], scale + 1)
        self.assertEqual(len(s['markers']), 0)  # the map's edges clear them

        # F9 pauses: no frames, the title says so, and the banner lies over the picture only.
        p.catch_downloads()
        ActionChains(p.driver).send_keys(Keys.F9).perform()
        p.wait_for('document.title.indexOf("paused") >= 0')
        frame = p.js('return kestrom.frame')
        time.sleep(0.3)
        self.assertEqual(p.js('return kestrom.frame'), frame)
        # F12: the game's screen alone as an indexed PNG download.
        ActionChains(p.driver).send_keys(Keys.F12).perform()
        name, png = p.download()
        self.assertEqual(name, 'kestrom-0001.png')
        size, pixels, palette = decode_indexed_png(png)
        self.assertEqual(size, (320, 200))
        self.assertEqual(pixels, p.screen())
        banner = shown = p.canvas_rgb()
        rows = sorted({i // 320 for i in range(64000) if shown[i] != palette[pixels[i]]})
        # The host's line that says where the screenshot went, along the bottom.
        line = [r for r in rows if r >= 180]
        self.assertTrue(line and line[-1] == 199, rows)
        covered = [r for r in rows if r < 180]
        self.assertGreaterEqual(len(covered), 10)  # a band of whole rows in the middle
        self.assertEqual(covered, list(range(covered[0], covered[0] + len(covered))))
        self.assertTrue(covered[0] < 100 < covered[-1])
        # F1 over the pause: the help card; a key closes it and reaches nothing else.
        lines = s['ShowTargetLines']
        ActionChains(p.driver).send_keys(Keys.F1).perform()
        time.sleep(0.1)
        shown = p.canvas_rgb()
        self.assertGreater(sum(shown[i] != palette[pixels[i]] for i in range(64000)), 30000)
        ActionChains(p.driver).send_keys('t').perform()
        time.sleep(0.1)
        self.assertEqual(p.canvas_rgb(), banner)  # paused still
        # F9 again: the game runs on, where it was.
        ActionChains(p.driver).send_keys(Keys.F9).perform()
        p.wait_for('document.title.indexOf("paused") < 0')
        self.wait_frames(3)
        self.assertEqual(self.state()['ShowTargetLines'], lines)

        # The page losing the focus lets the pointer go and pauses; F9 goes on.
        p.js('window.dispatchEvent(new FocusEvent("blur"))')
        p.wait_for('document.pointerLockElement === null')
        p.wait_for('document.title.indexOf("paused") >= 0')
        p.js('window.dispatchEvent(new FocusEvent("focus"))')
        frame = p.js('return kestrom.frame')
        time.sleep(0.2)
        self.assertEqual(p.js('return kestrom.frame'), frame)
        ActionChains(p.driver).send_keys(Keys.F9).perform()
        self.wait_frames(3)

        # F11: the battle fills the screen, and F11 again gives the page back.
        ActionChains(p.driver).send_keys(Keys.F11).perform()
        p.wait_for('document.fullscreenElement === document.getElementById("area")')
        ActionChains(p.driver).send_keys(Keys.F11).perform()
        p.wait_for('document.fullscreenElement === null')
        self.wait_frames(3)

        # Esc ends the game: the closing lines go to the console and the page says so.
        ActionChains(p.driver).send_keys(Keys.ESCAPE).perform()
        if not p.js('return kestrom.done'):
            time.sleep(0.2)
            if not p.js('return kestrom.done'):  # the first Esc only unlocked the pointer
                ActionChains(p.driver).send_keys(Keys.ESCAPE).perform()
        p.wait_for('kestrom.done')
        self.assertEqual(p.js('return kestrom.exitCode'), 0)
        ended = p.driver.find_element('id', 'ended')
        self.assertTrue(ended.is_displayed())
        self.assertIn('The game has ended', ended.text)
        # The console's last lines are what the runner writes when a game ends.
        printed = [line.split(' ', 2)[2] for line in p.console() if line.count(' ') >= 2]
        closing = ['"%s"' % line for line in runner_output(1, None, 1).split('\n')[:-1]]
        self.assertEqual(len(closing), 4)
        self.assertEqual(printed[-4:], closing)
        log = p.js('return kestrom.startLog()')
        self.assertTrue(log.startswith('Init SinTable...'))
        self.assertIn('setting textmode...', log)

        # And starts again.
        p.driver.find_element('id', 'again').click()
        p.wait_for('!kestrom.done')
        click_to_start(p)  # the new game under its start card
        p.wait_for('!kestrom.done && kestrom.frame >= 5')
        self.assertFalse(ended.is_displayed())

    def test_the_page_loads_in_one_step_with_a_progress_line(self):
        p = self.page
        # Every text the status line shows, from the page's first moment.
        p.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': '''
            window.statusTexts = [];
            document.addEventListener('DOMContentLoaded', function () {
              var status = document.getElementById('status');
              new MutationObserver(function () { statusTexts.push(status.textContent); })
                  .observe(status, {childList: true, characterData: true, subtree: true});
            });'''})
        # A slow line: 400 kB a second.
        p.driver.set_network_conditions(latency=20, download_throughput=400 * 1024,
                                        upload_throughput=400 * 1024)
        p.driver.get(p.url)
        p.wait_for('window.kestrom && document.getElementById("status").hidden')
        # Until the sizes of the code and the data are both known the line counts
        # kilobytes; then per cent.
        texts = p.js('return statusTexts')
        self.assertTrue(all(re.fullmatch(r'Loading Kestrom\u2026 (\d+% )?\(\d+( of \d+)? kB\)', t)
                            for t in texts), texts)
        shown = [tuple(int(n) for n in m.groups()) for m in
                 (re.match(r'Loading Kestrom\u2026 (\d+)% \((\d+) of (\d+) kB\)', t) for t in texts)
                 if m]
        self.assertGreaterEqual(len(shown), 5, texts)
        self.assertEqual([s[0] for s in shown], sorted(s[0] for s in shown))
        self.assertEqual(shown[-1][0], 100)
        self.assertTrue(p.js('return document.getElementById("status").hidden'))
        # The packed data set, unpacked into the page's /data: every file of the data
        # directory, byte for byte.
        for root, _, names in os.walk(OPTIONS.data):
            for name in names:
                path = os.path.relpath(os.path.join(root, name), OPTIONS.data)
                with open(os.path.join(root, name), 'rb') as f:
                    expected = f.read()
                got = p.js('var b = FS.readFile("/data/" + arguments[0]), t = "";'
                           'for (var i = 0; i < b.length; i += 8000)'
                           '  t += String.fromCharCode.apply(null, b.subarray(i, i + 8000));'
                           'return btoa(t);', path)
                self.assertEqual(base64.b64decode(got), expected, path)
        # What the page took: the page, the program and its data, at most 1.5 MB in all.
        sizes = p.js('return performance.getEntries().filter(function (e) {'
                     '  return e.transferSize !== undefined; }).map(function (e) {'
                     '  return [e.name.split("/").pop().split("?")[0], e.transferSize]; })')
        total = sum(size for _, size in sizes)
        print('\ntransfer %d bytes: %s' % (total, ', '.join('%s %d' % tuple(s) for s in sizes)),
              file=sys.stderr)
        program = [(n, size) for n, size in sizes if not n.endswith(('.png', '.webmanifest'))]
        self.assertEqual(sorted(n for n, _ in program),
                         ['kestrom.data', 'kestrom.html', 'kestrom.js', 'kestrom.wasm'])
        # With the app's files that a player's browser fetches as well: the service worker,
        # the manifest and every icon.
        app = ['kestrom-sw.js', 'kestrom.webmanifest'] + [
            'icons/' + n for n in os.listdir(os.path.join(p.dir, 'icons'))]
        whole = sum(size for _, size in program) + sum(
            os.path.getsize(os.path.join(p.dir, n)) for n in app)
        gzipped = 0
        for n in app + ['kestrom.html', 'kestrom.js', 'kestrom.wasm', 'kestrom.data']:
            with open(os.path.join(p.dir, n), 'rb') as f:
                gzipped += len(zlib.compress(f.read(), 9))
        print('with the service worker, the manifest and the icons: %d bytes, %d gzipped' %
              (whole, gzipped), file=sys.stderr)
        # The page's goal: at most 650 kB in all and 200 kB gzipped. It holds them with room
        # to spare (about 460 kB and 187 kB): the code compiled for size with WebAssembly's
        # own exceptions, the data set packed with gzip, the page without its comments.
        self.assertLessEqual(whole, 650000)
        self.assertLessEqual(gzipped, 200000)

    def test_the_start_card_shows_soon_after_the_page_is_asked_for(self):
        p = self.page
        # Every load as a first visit: no browser cache, no service worker.
        p.driver.execute_cdp_cmd('Network.enable', {})
        p.driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        p.driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})

        def first_picture():
            """Seconds from the page asked for to its first picture, the start card."""
            p.driver.get('about:blank')
            p.driver.get(p.url)
            p.wait_for('window.kestrom && kestrom.firstPicture !== undefined')
            # The card over the still battle: no frame has run, the loading line has gone,
            # and the canvas holds the card's picture.
            self.assertEqual(p.js('return kestrom.frame'), 0)
            self.assertTrue(p.js('return document.getElementById("status").hidden'))
            self.assertGreater(len(set(p.canvas_rgb())), 1)
            return p.js('return kestrom.firstPicture') / 1000

        local = sorted(first_picture() for _ in range(3))
        # A line of 1 MB a second, 20 ms each way.
        p.driver.set_network_conditions(latency=20, download_throughput=1000 * 1000,
                                        upload_throughput=1000 * 1000)
        slow = sorted(first_picture() for _ in range(3))
        print('\nthe start card %.2f-%.2f s after the page is asked for from a local server, '
              '%.2f-%.2f s at 1 MB/s' % (local[0], local[-1], slow[0], slow[-1]), file=sys.stderr)
        # The goal is a second at 1 MB/s; the bound leaves room for a busy machine and
        # still catches a page grown far past its size or a load that stalls.
        self.assertLess(slow[0], 2.5)

    def measure_the_pace(self):
        """The game's frames a second and the browser's CPU playing it and paused, beside a
        bare page with the same input."""
        p = self.page
        bare_url = p.url.replace('kestrom.html', 'bare.html')

        def played(seconds):
            """The browser's CPU, in per cent of a core, over seconds of the same input: the
            pointer sweeps and a key is typed every second."""
            meter = CpuMeter(p.driver)
            for _ in range(seconds):
                ActionChains(p.driver).move_by_offset(40, 30).perform()
                ActionChains(p.driver).send_keys('1').move_by_offset(-40, -30).perform()
                time.sleep(1)
            return meter.percent()

        def bare_page(sound=False, settle=False):
            p.driver.get(bare_url + ('?sound' if sound else ''))
            ActionChains(p.driver).click(p.driver.find_element('id', 'c')).perform()
            self.assertEqual(p.js('return window.heard'), sound)
            time.sleep(1)
            if settle:
                p.settle()
            return played(10)

        # A bare page that redraws a 320 x 200 canvas at twice its size 36 times a second, as
        # a page of a game often does, in the same browser with the same input, before the
        # game and after it: what the machine gives changes alike for both. Both are measured
        # once the browser has settled, so that neither carries the browser's own start.
        m = {'bare_before': bare_page(settle=True)}
        p.driver.get(p.url)
        click_to_start(p)  # which locks the pointer too
        p.wait_for('document.pointerLockElement !== null')
        time.sleep(2)  # the offline copy is fetched as the game starts
        sends0 = p.js('return kestrom.soundSends()')
        frames0, t0 = p.js('return kestrom.frame'), time.time()
        m['playing'] = played(20)  # the longer, the less a busy moment of the machine counts
        m['rate'] = (p.js('return kestrom.frame') - frames0) / (time.time() - t0)
        # The battle's seed is the time of day: it may or may not be heard from the view.
        m['heard'] = p.js('return kestrom.soundSends()') > sends0
        # Paused: the page's loop stands and its sound sleeps.
        ActionChains(p.driver).send_keys(Keys.F9).perform()
        p.wait_for('document.title.indexOf("paused") >= 0')
        time.sleep(2)
        meter = CpuMeter(p.driver)
        time.sleep(10)
        m['paused'] = meter.percent()
        m['bare'] = (m['bare_before'] + bare_page()) / 2
        # While the battle is heard the browser's audio output runs besides, as for any page
        # that plays sound: the bare page is then also measured with a tone playing.
        m['reference'] = bare_page(sound=True) if m['heard'] else m['bare']
        print('\n%.2f frames a second; headless Chromium took %.1f%% of a core playing %s '
              '(%.0f%% of the bare page\'s %.1f%%%s), %.1f%% paused' %
              (m['rate'], m['playing'], 'with sound' if m['heard'] else 'in silence',
               100 * m['playing'] / m['bare'], m['bare'],
               '; %.0f%% of its %.1f%% with a tone' % (100 * m['playing'] / m['reference'],
                                                      m['reference']) if m['heard'] else '',
               m['paused']), file=sys.stderr)
        return m

    def test_the_page_keeps_the_games_pace_of_two_frames_a_tick(self):
        # The page's picture goes to the compositor from an opaque offscreen canvas, once a
        # tick and only its changed rows, and its sound sleeps through silence. Playing in
        # silence takes 50-60% of what the bare page takes, which puts a whole picture
        # through the page's own frames 36 times a second: what is left is the browser's own
        # work for each picture (its compositor, the messages between its processes), the
        # same for every picture whatever it holds. While the battle is heard, the browser's
        # audio output adds what it adds to any page with sound: the page then takes 75-90%
        # of the bare page with a tone, and must take no more than it. Paused, nothing runs:
        # no timer, no picture, the audio context suspended; what is left is the browser's
        # own housekeeping, a few clock ticks in ten seconds. A run can meet a busy moment of
        # the machine: a figure above its bound is measured once more in a fresh browser,
        # and a page that has grown costlier fails both.
        def bounds(m):
            return {'playing': (1.0 if m['heard'] else 0.6) * m['reference'], 'paused': 1.0}

        m = self.measure_the_pace()
        if any(m[k] > bound for k, bound in bounds(m).items()):
            self.page.close()
            self.page = Page()
            m = self.measure_the_pace()
        # Two frames a tick is 36.41 a second; the page must neither run ahead nor fall behind.
        self.assertGreaterEqual(m['rate'], 2 * TICKS_PER_SECOND - 1)
        self.assertLessEqual(m['rate'], 2 * TICKS_PER_SECOND + 0.5)
        for k, bound in bounds(m).items():
            self.assertLessEqual(m[k], bound, k)


class TouchPlay(Play, unittest.TestCase):
    """A player with fingers only, on an emulated phone and tablet: Chromium's touch emulation."""

    DEVICES = [('phone', 390, 844, 3), ('phone landscape', 844, 390, 3), ('tablet', 1024, 768, 2)]

    def touch(self, kind, points):
        self.page.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [{'x': x, 'y': y, 'id': i} for i, (x, y) in points]})

    def at(self, x, y):
        """The page's point over the screen pixel (x, y)."""
        r = self.page.js('return document.getElementById("screen").getBoundingClientRect().toJSON()')
        return (r['left'] + (x + 0.5) * r['width'] / 320, r['top'] + (y + 0.5) * r['height'] / 200)

    def button(self, label):
        r = self.page.js('var b = Array.prototype.find.call(document.querySelectorAll("#pad button"),'
                         ' function (b) { return b.textContent === arguments[0]; });'
                         'return b.getBoundingClientRect().toJSON();'.replace('arguments[0]', '"%s"' % label))
        return (r['left'] + r['width'] / 2, r['top'] + r['height'] / 2)

    def tap(self, point, hold=0.0, frames=3):
        self.touch('touchStart', [(0, point)])
        time.sleep(hold)
        self.touch('touchEnd', [])
        if frames:
            self.wait_frames(frames)

    def tap_to_start(self):
        """A finger starts the new game as a click does: a tap on the start card, where the
        game's cursor lands, and the tap reaches the game no further."""
        p = self.page
        p.wait_for('window.kestrom && document.getElementById("status").hidden')
        time.sleep(0.5)
        self.assertEqual(p.js('return kestrom.frame'), 0)  # the PC stands under the card
        self.tap(self.at(100, 50), frames=0)
        p.wait_for('kestrom.frame >= 3')
        s = self.state()
        self.assertEqual((s['mouse']['x'], s['mouse']['y']), (100, 50))
        self.assertEqual(self.selected(), [])
        self.assertEqual(s['BoxState'], 0)

    def selected(self):
        return sorted(c['index'] for c in self.state()['crafts'] if c['Selected'])

    def crafts(self):
        return {c['index']: c for c in self.state()['crafts']}

    def play(self, width, height, scale):
        p = self.page
        p.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': True})
        p.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                 {'enabled': True, 'maxTouchPoints': 5})
        p.driver.get(p.url)
        self.tap_to_start()
        # The page's help card, from the pad; Play closes it, and the Help button stops
        # standing out, on this visit and the next.
        self.assertIn('unseen', p.js('return document.getElementById("padHelp").className'))
        self.tap(self.button('Help'))
        self.assertTrue(p.js('return !document.getElementById("help").hidden'))
        self.assertIn('two-finger tap', p.driver.find_element('id', 'help').text)
        self.assertNotIn('GIF', p.driver.find_element('id', 'help').text)
        self.tap(self.button_of('helpClose'))
        self.assertTrue(p.js('return document.getElementById("help").hidden'))
        p.driver.refresh()
        self.tap_to_start()
        self.assertNotIn('unseen', p.js('return document.getElementById("padHelp").className'))
        # The picture in the 4:3 shape, whole on the screen, and the buttons beside or under it.
        canvas = p.js('return document.getElementById("screen").getBoundingClientRect().toJSON()')
        pad = p.js('return document.getElementById("pad").getBoundingClientRect().toJSON()')
        self.assertAlmostEqual(canvas['width'] / canvas['height'], 4 / 3, delta=0.02)
        self.assertGreaterEqual(canvas['left'], 0)
        self.assertGreaterEqual(canvas['top'], 0)
        self.assertLessEqual(canvas['right'], width + 0.5)
        self.assertLessEqual(canvas['bottom'], height + 0.5)
        self.assertTrue(pad['top'] >= canvas['bottom'] - 0.5 or pad['left'] >= canvas['right'] - 0.5)
        self.assertGreaterEqual(min(canvas['width'], width) / width, 0.7 if width < height else 0.5)

        # A finger held at the top edge, then at the left one, scrolls onto the player's fleet.
        for spot, reached in (((160, 0), 'ViewY <= -200'), ((0, 100), 'ViewX <= -240')):
            self.touch('touchStart', [(0, self.at(*spot))])
            p.wait_for('kestrom.state().' + reached)
            self.touch('touchEnd', [])
            self.wait_frames(3)
        s = self.state()
        view = (s['ViewX'], s['ViewY'])
        self.wait_frames(5)
        s = self.state()
        self.assertEqual((s['ViewX'], s['ViewY']), view)  # let go, the view stands

        # A tap on one of the player's ships selects it alone.
        ships = [c for c in s['crafts'] if c['Side'] == 1 and 10 < c['X'] - s['ViewX'] < 270 and
                 10 < c['Y'] - s['ViewY'] < 190]
        self.assertTrue(ships, (view, s['mouse'], [(c['X'], c['Y']) for c in s['crafts']
                                                    if c['Side'] == 1][:8]))
        ship = min(ships, key=lambda c: (c['Speed'], -c['Width']))  # the one easiest to hit
        self.tap(self.at(ship['X'] - s['ViewX'], ship['Y'] - s['ViewY']))
        picked = self.selected()
        self.assertEqual(len(picked), 1)
        self.assertEqual(self.crafts()[picked[0]]['Side'], 1)

        # A drag draws the box: the player's ships in it, and no others.
        s = self.state()  # from empty space near the top left corner, not from a ship
        x, y = min(((x, y) for x in range(10, 80, 5) for y in range(10, 60, 5)
                    if all(abs(c['X'] - s['ViewX'] - x) + abs(c['Y'] - s['ViewY'] - y) > 12
                           for c in s['crafts'])), key=sum)
        self.touch('touchStart', [(0, self.at(x, y))])
        self.wait_frames(2)
        for step in range(1, 9):
            self.touch('touchMove', [(0, self.at(x + (265 - x) * step // 8,
                                                 y + (185 - y) * step // 8))])
            self.wait_frames(1)
        self.touch('touchEnd', [])
        self.wait_frames(3)
        s = self.state()
        boxed = [c for c in s['crafts'] if c['Selected']]
        self.assertGreater(len(boxed), 1)
        self.assertTrue(all(c['Side'] == 1 for c in boxed))
        self.assertEqual((s['ViewX'], s['ViewY']), view)
        self.assertIsNone(p.js('return document.pointerLockElement'))

        # Set, then 3: the selection becomes group 3; a tap on empty space clears it; 3 brings it back.
        self.tap(self.button('Set'))
        self.tap(self.button('3'))
        self.wait_frames(3)
        group = self.selected()
        crafts = self.crafts()
        self.assertTrue(group)
        self.assertEqual([crafts[i]['Group'] for i in group], [3] * len(group))
        empty = self.empty_place(self.state())
        self.tap(self.at(*empty))
        self.assertEqual(self.selected(), [])
        self.tap(self.button('3'))
        crafts = self.crafts()  # ships may have died meanwhile: group 3 as it is now
        self.assertEqual(self.selected(), sorted(i for i, c in crafts.items() if c['Group'] == 3))
        self.assertGreater(len(self.selected()), 0)

        # A long press on empty space orders the group there.
        s = self.state()
        empty = self.empty_place(s)
        self.tap(self.at(*empty), hold=0.8)
        s = self.state()
        ordered = [c for c in s['crafts'] if c['Selected']]
        # Moving there, or there already; a ship may have turned on an enemy near it since.
        self.assertTrue(all(c['Mode'] in (3, 4, 5) for c in ordered))
        goal = (empty[0] + s['ViewX'], empty[1] + s['ViewY'])
        moving = [c for c in ordered if c['Mode'] == 5]
        self.assertTrue(moving)
        self.assertTrue(all(abs(c['GoalX'] - goal[0]) + abs(c['GoalY'] - goal[1]) < 200
                            for c in moving))

        # Map held: the map shows, where a tap moves the view far away; let go, the battle again.
        # (The finger on Map as the button's own pointer events: Chromium's emulation lifts
        # every finger at once.)
        shown = p.screen()
        press = ('var b = Array.prototype.find.call(document.querySelectorAll("#pad button"),'
                 ' function (b) { return b.textContent === "Map"; });'
                 'b.dispatchEvent(new PointerEvent("%s", {pointerId: 7, pointerType: "touch"}));')
        p.js(press % 'pointerdown')
        self.wait_frames(3)
        self.assertGreater(sum(a != b for a, b in zip(shown, p.screen())), 1000)
        self.tap(self.at(200, 150))
        p.js(press % 'pointerup')
        self.wait_frames(3)
        s = self.state()
        self.assertGreater(abs(s['ViewX'] - view[0]) + abs(s['ViewY'] - view[1]), 100)

        # Pause on the pad: no frames; again: on.
        self.tap(self.button('Pause'), frames=0)
        p.wait_for('document.title.indexOf("paused") >= 0')
        self.tap(self.button('Pause'), frames=0)
        p.wait_for('document.title.indexOf("paused") < 0')
        self.assertIsNone(p.js('return document.pointerLockElement'))

    def button_of(self, element_id):
        r = self.page.js('return document.getElementById("%s").getBoundingClientRect().toJSON()'
                         % element_id)
        return (r['left'] + r['width'] / 2, r['top'] + r['height'] / 2)

    def test_a_player_with_fingers_selects_boxes_orders_groups_and_looks_at_the_map(self):
        for name, width, height, scale in self.DEVICES:
            with self.subTest(device=name):
                self.page.close()
                self.page = Page()
                self.play(width, height, scale)


class ThePicture(unittest.TestCase):
    """The picture's size in the page: whole scales, or filling the space in the 4:3 shape."""

    def setUp(self):
        self.page = Page()

    def tearDown(self):
        self.page.close()

    def rects(self):
        return self.page.js('return [document.getElementById("screen").getBoundingClientRect().toJSON(),'
                            ' document.getElementById("area").getBoundingClientRect().toJSON()]')

    def test_whole_scales_or_the_space_filled_in_the_4_3_shape_and_the_choice_kept(self):
        p = self.page
        for width, height in [(1024, 600), (1280, 900), (400, 300)]:
            with self.subTest(window=(width, height)):
                p.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
                p.driver.get(p.url)
                click_to_start(p)
                # The pointer let go, as Esc does, so that the mouse reaches the page's buttons.
                p.js('document.exitPointerLock()')
                p.wait_for('document.pointerLockElement === null')
                p.js('document.getElementById("scale").textContent.indexOf("fill") >= 0 &&'
                     ' document.getElementById("scale").click()')
                p.wait_for('document.getElementById("scale").textContent === "Scale: whole"')
                canvas, area = self.rects()
                scale = min(area['width'] // 320, area['height'] // 240)
                if scale >= 1:  # the largest whole scale that fits
                    self.assertEqual((canvas['width'], canvas['height']), (320 * scale, 240 * scale))
                # Always whole inside the space, never pushed off it.
                self.assertGreaterEqual(canvas['top'], area['top'] - 0.5)
                self.assertLessEqual(canvas['bottom'], area['bottom'] + 0.5)
                self.assertLessEqual(canvas['width'], area['width'] + 0.5)
                # Fill: as large as the space holds in the 4:3 shape.
                p.driver.find_element('id', 'scale').click()
                p.wait_for('document.getElementById("scale").textContent === "Scale: fill"')
                time.sleep(0.1)
                canvas, area = self.rects()
                self.assertAlmostEqual(canvas['width'] / canvas['height'], 4 / 3, delta=0.01)
                self.assertTrue(abs(canvas['width'] - area['width']) <= 1 or
                                abs(canvas['height'] - area['height']) <= 1, (canvas, area))
                self.assertLessEqual(canvas['width'], area['width'] + 0.5)
                self.assertLessEqual(canvas['height'], area['height'] + 0.5)
                # Kept for the next visit.
                p.driver.refresh()
                click_to_start(p)
                time.sleep(0.1)
                self.assertEqual(self.rects()[0]['width'], canvas['width'])
                # The canvas still holds the game's pixels one to one: the screen through its colours.
                self.assertEqual(p.js('return [document.getElementById("screen").width,'
                                      ' document.getElementById("screen").height]'), [320, 200])


class HostKeysAndReplays(unittest.TestCase):
    """The window's host keys in the page: the pace, one frame, replays and seeking."""

    def setUp(self):
        self.page = Page()

    def tearDown(self):
        self.page.close()

    def key(self, k):
        ActionChains(self.page.driver).send_keys(k).perform()

    def test_f8_doubles_the_pace_and_f6_while_paused_runs_exactly_one_frame(self):
        p = self.page
        p.driver.get(p.url)
        click_to_start(p)
        self.key(Keys.F8)
        p.wait_for('document.title.indexOf("\u00d72") >= 0')
        time.sleep(1)
        frames0, t0 = p.js('return kestrom.frame'), time.time()
        time.sleep(6)
        frames1, t1 = p.js('return kestrom.frame'), time.time()
        rate = (frames1 - frames0) / (t1 - t0)
        print('\nat \u00d72: %.2f frames a second' % rate, file=sys.stderr)
        self.assertGreaterEqual(rate, 4 * TICKS_PER_SECOND - 2)
        self.assertLessEqual(rate, 4 * TICKS_PER_SECOND + 1)

        self.key(Keys.F9)
        p.wait_for('document.title.indexOf("paused") >= 0')
        time.sleep(0.2)
        frame = p.js('return kestrom.frame')
        for n in (1, 2):
            self.key(Keys.F6)
            p.wait_for('kestrom.frame >= %d' % (frame + n))
            time.sleep(0.3)
            self.assertEqual(p.js('return kestrom.frame'), frame + n)
        self.assertIn('paused', p.js('return document.title'))

    def test_f5_turns_the_sound_off_and_on_and_the_page_remembers_it(self):
        p = self.page
        p.driver.get(p.url)
        click_to_start(p)
        self.assertNotIn('sound off', p.js('return document.title'))
        self.key(Keys.F5)
        p.wait_for('document.title.indexOf("sound off") >= 0')
        p.wait_for('localStorage.getItem("kestrom.sound") === "0"')
        frame = p.js('return kestrom.frame')
        time.sleep(0.5)
        self.assertGreater(p.js('return kestrom.frame'), frame, 'F5 reloaded or stopped the page')
        p.driver.get(p.url)  # the page again: the choice stands
        click_to_start(p)
        p.wait_for('document.title.indexOf("sound off") >= 0')
        self.key(Keys.F5)
        p.wait_for('document.title.indexOf("sound off") < 0')
        p.wait_for('localStorage.getItem("kestrom.sound") === "1"')

    def seek_and_compare(self, seeks):
        """Each seek key, then the screen it lands on against the runner's --dump."""
        p = self.page
        p.wait_for('window.kestrom && kestrom.frame >= 2')
        self.key(Keys.F9)
        p.wait_for('document.title.indexOf("paused") >= 0')
        landings = []
        for k, target in seeks:
            self.key(k)
            p.wait_for('!kestrom.seeking && kestrom.frame === %d' % target, timeout=60)
            landings.append((target, p.screen()))
        dumps = []
        for target, _ in landings:
            dumps += ['--dump', '%d:HOME/dump%d.raw' % (target, target)]
        files = run_runner(RECORDING_SEED, p.recording, RECORDING_LAST + 1, *dumps)[1]
        for target, screen in landings:
            native = files['dump%d.raw' % target]
            differing = sum(a != b for a, b in zip(screen, native))
            self.assertEqual(differing, 0, 'frame %d: %d of 64,000 pixels differ' %
                             (target, differing))

    SEEKS = [(Keys.HOME, 1), (Keys.END, RECORDING_LAST), (Keys.ARROW_LEFT, RECORDING_LAST - 364),
             (Keys.PAGE_UP, 1), (Keys.ARROW_RIGHT, 365)]

    def test_a_replay_served_beside_the_page_lands_on_the_runners_screens(self):
        p = self.page
        p.driver.get(p.url + '?replay=' + RECORDING_NAME)
        p.wait_for('window.kestrom && kestrom.frame >= 1')
        self.assertIn('replay', p.js('return document.title'))
        self.seek_and_compare(self.SEEKS)

    def test_a_recording_the_player_chooses_lands_on_the_runners_screens(self):
        p = self.page
        p.driver.get(p.url)
        p.wait_for('window.kestrom && document.getElementById("status").hidden')  # the start card
        p.driver.find_element('id', 'replayFile').send_keys(p.recording)
        p.wait_for('document.title.indexOf("replay") >= 0')
        self.seek_and_compare(self.SEEKS[1:3])


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--runner', required=True)
    parser.add_argument('--data', required=True)
    parser.add_argument('--tests', required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
