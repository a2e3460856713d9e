#!/usr/bin/python3
"""The README's picture of the web page, docs/page.png: the page in headless
Chromium at 960 x 600, playing docs/screenshot.txt on the virtual clock up to
frame 120, as the README's screenshot of the game does. Redraw it after
changing the page or the art, from the repository's top folder, once
./web build has built the page:

  /usr/bin/python3 docs/page_screenshot.py
"""
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
from browser_test import chromium_options  # noqa: E402


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    site = tempfile.mkdtemp(prefix='kestrom-page-')
    profile = tempfile.mkdtemp(prefix='kestrom-chromium-')
    for name in os.listdir(os.path.join(top, 'build-web', 'site')):
        shutil.copy(os.path.join(top, 'build-web', 'site', name), site)
    shutil.copy(os.path.join(top, 'docs', 'screenshot.txt'), site)

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                             functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'),
                              options=chromium_options(profile))
    try:
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': 960, 'height': 600, 'deviceScaleFactor': 1,
                                'mobile': False})
        driver.get('http://127.0.0.1:%d/kestrom.html?script=screenshot.txt&frames=120' %
                   server.server_address[1])
        deadline = time.time() + 60
        while not driver.execute_script('return window.kestrom && kestrom.done'):
            if time.time() > deadline:
                raise SystemExit('the page did not finish its run')
            time.sleep(0.05)
        driver.save_screenshot(os.path.join(top, 'docs', 'page.png'))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(site, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == '__main__':
    main()
