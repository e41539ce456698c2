#!/usr/bin/env python3
"""Assembles the web page into a folder of its own (build-web/site/) holding only what a host
serves: index.html and the service worker under their own names, every other file under a name
with its content's hash (so a browser never mixes two versions and may keep them for ever), the
assets in packs (the sounds and texts; the normal pictures; the hd pictures; each font face,
subset to the characters the game's texts use), each file beside its gzip and brotli copies, and
the content server's files. Prints every file's size and what a first visit downloads.

usage: make-site.py --build DIR --assets DIR --content DIR --icons DIR --out DIR [--version V]
                    [--cache DIR] [--record FILE] [--smallest]
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_LATIN = '/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf'
FONT_JAPANESE = '/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf'
# Files a page needs besides index.html and the service worker, by their names before hashing.
PAGE_FILES = ['pennow-page.js', 'pennow.css']
ICONS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'favicon.png']
COMPRESSIBLE = ('.js', '.wasm', '.css', '.html', '.webmanifest', '.pack', '.xml', '.plist', '.txt')
# A file must shrink by this much for its compressed copies to be kept.
WORTH = 0.95


def fail(message):
    print(f'make-site: {message}', file=sys.stderr)
    sys.exit(1)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest(data)}{ext}'


def strings_characters(assets):
    """Every character the game's texts can draw: its strings in both languages, ASCII, digits."""
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars.update('0123456789…·×—–‘’“”')
    for values in ('values', 'values-ja'):
        path = os.path.join(assets, 'strings', values, 'strings.xml')
        if not os.path.isfile(path):
            fail(f'{path} is missing: the native build writes the texts')
        for node in ET.parse(path).getroot().iter():
            if node.text:
                chars.update(node.text)
    chars.discard('\n')
    return ''.join(sorted(chars))


def subset_font(source, text, cache):
    """The face cut down to `text`'s characters, its metrics, names and layout kept."""
    if not os.path.isfile(source):
        fail(f'{source} is missing: scripts/setup installs the fonts')
    with open(source, 'rb') as f:
        key = digest(f.read() + text.encode())
    out = os.path.join(cache, f'{os.path.basename(source)}.{key}')
    if not os.path.isfile(out):
        with open(out + '.txt', 'w', encoding='utf-8') as f:
            f.write(text)
        # Its notes (tables it drops, as Quicksand's old 'mort') matter only when it fails.
        done = subprocess.run(['pyftsubset', source, f'--text-file={out}.txt', f'--output-file={out}.tmp',
                               '--layout-features=*', '--name-IDs=*', '--name-languages=*', '--notdef-outline',
                               '--glyph-names', '--no-hinting'], capture_output=True, text=True)
        if done.returncode != 0:
            fail(f'pyftsubset could not cut {source} down:\n{done.stderr}')
        os.replace(out + '.tmp', out)
    with open(out, 'rb') as f:
        return f.read()


def optimise_png(path, cache, smallest=False):
    """The same pixels, stored smaller (optipng, and zopflipng when `smallest`, are lossless);
    kept by content in the cache."""
    with open(path, 'rb') as f:
        data = f.read()
    if not shutil.which('optipng'):
        return data
    out = os.path.join(cache, digest(data) + ('.z' if smallest else '') + '.png')
    if not os.path.isfile(out):
        best = out + '.o.png'
        subprocess.run(['optipng', '-quiet', '-o2', '-strip', 'all', '-out', best, path], check=True)
        if smallest and shutil.which('zopflipng'):
            z = out + '.z.png'
            subprocess.run(['zopflipng', '-y', '--iterations=5', best, z], check=True, capture_output=True)
            if os.path.getsize(z) < os.path.getsize(best):
                os.replace(z, best)
            elif os.path.exists(z):
                os.remove(z)
        os.replace(best, out)
    with open(out, 'rb') as f:
        return f.read()


def pack(entries):
    """"PNPK", the index's length, the index ([[path, size], ...]) as JSON, the files' bytes."""
    index = json.dumps([[path, len(data)] for path, data in entries], separators=(',', ':')).encode()
    return b'PNPK' + struct.pack('<I', len(index)) + index + b''.join(data for _, data in entries)


def asset_packs(assets, cache, smallest):
    """The packs by name: the files under /assets each device needs, and the two picture sets, each
    with the pictures of words in another language (NAME-LANG.png) apart, for that language's players."""
    common, normal, hd = [], [], []
    packs = {}

    def picture_pack(set_name, base, name):
        lang = re.search(r'-([a-z]{2})\.png$', name)
        return packs.setdefault(f'{set_name}-{lang.group(1)}', []) if lang else base
    hd_dir = os.path.join(assets, 'hd')
    pictures = []  # (pack, path in it, file)
    for root, dirs, files in os.walk(assets):
        dirs[:] = sorted(d for d in dirs if d != 'CMakeFiles' and os.path.join(root, d) != hd_dir)
        for name in sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, assets)
            if name.endswith('.png'):
                pictures.append((picture_pack('pictures', normal, name), rel, path))
                # An hd device looks in hd/ first: a picture without an hd twin goes to it as it is.
                if not os.path.isfile(os.path.join(hd_dir, rel)):
                    pictures.append((picture_pack('pictures-hd', hd, name), rel, path))
            elif name.endswith(('.ogg', '.xml', '.conf')):
                common.append((rel, open(path, 'rb').read()))
    if os.path.isdir(hd_dir):
        for name in sorted(os.listdir(hd_dir)):
            if name.endswith('.png'):
                pictures.append((picture_pack('pictures-hd', hd, name), 'hd/' + name, os.path.join(hd_dir, name)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        smaller = list(pool.map(lambda p: optimise_png(p[2], cache, smallest), pictures))
    for (into, rel, _), data in zip(pictures, smaller):
        into.append((rel, data))
    if not normal or not common:
        fail(f'{assets} holds no built assets')
    return {'assets': common, 'pictures': normal, 'pictures-hd': hd, **packs}


def compress(path):
    """path.gz and path.br beside the file when they are worth it; their sizes (or None)."""
    with open(path, 'rb') as f:
        data = f.read()
    sizes = {}
    gz = gzip.compress(data, 9, mtime=0)
    try:
        import brotli
        br = brotli.compress(data, quality=11)
    except ImportError:
        br = subprocess.run(['brotli', '-c', '-q', '11', path], check=True, capture_output=True).stdout
    for ext, packed in (('.gz', gz), ('.br', br)):
        if len(packed) < len(data) * WORTH:
            with open(path + ext, 'wb') as f:
                f.write(packed)
            sizes[ext] = len(packed)
    return sizes


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--build', required=True, help='the emscripten build (pennow.js, pennow.wasm)')
    ap.add_argument('--assets', required=True, help="a native build's assets/")
    ap.add_argument('--content', required=True, help="a native build's content/")
    ap.add_argument('--icons', required=True, help="pennow-assetgen --web-icons' folder")
    ap.add_argument('--out', required=True, help='the site folder (emptied first)')
    ap.add_argument('--version', help="the site's version (default: from its files' hashes)")
    ap.add_argument('--cache', help='where subset fonts and smaller pictures are kept between runs')
    ap.add_argument('--smallest', action='store_true', help='pictures through zopflipng too (slow the first time)')
    ap.add_argument('--record', help="where the site's file names go as JSON (default: BUILD/site.json)")
    a = ap.parse_args()

    cache = a.cache or os.path.join(a.build, 'site-cache')
    os.makedirs(cache, exist_ok=True)
    if os.path.isdir(a.out):
        shutil.rmtree(a.out)
    os.makedirs(a.out)

    files = {}  # name before hashing: hashed name
    sizes = {}  # name before hashing: bytes

    def put(name, data):
        out = hashed_name(name, data)
        with open(os.path.join(a.out, out), 'wb') as f:
            f.write(data)
        files[name] = out
        sizes[name] = len(data)
        return out

    for name in ('pennow.js', 'pennow.wasm'):
        path = os.path.join(a.build, name)
        if not os.path.isfile(path):
            fail(f'{path} is missing: build the web target first')
        put(name, open(path, 'rb').read())
    packs = asset_packs(a.assets, cache, a.smallest)
    text = strings_characters(a.assets)
    packs['font-latin'] = [('fonts/Quicksand-Bold.ttf', subset_font(FONT_LATIN, text, cache))]
    packs['font-ja'] = [('fonts/MTLmr3m.ttf', subset_font(FONT_JAPANESE, text, cache))]
    for name, entries in packs.items():
        put(name + '.pack', pack(entries))
    for icon in ICONS:
        path = os.path.join(a.icons, icon)
        if not os.path.isfile(path):
            fail(f'{path} is missing: pennow-assetgen --web-icons writes it')
        put(icon, open(path, 'rb').read())
    put('pennow.css', open(os.path.join(HERE, 'pennow.css'), 'rb').read())

    manifest = {
        'id': './',
        'name': 'Pennow',
        'short_name': 'Pennow',
        'description': 'A cosy room to fill, a year of visitors and letters.',
        'start_url': './',
        'scope': './',
        'display': 'standalone',
        'orientation': 'portrait',
        'theme_color': '#e9c7a2',
        'background_color': '#e9c7a2',
        'icons': [
            {'src': files['icon-192.png'], 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
            {'src': files['icon-512.png'], 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
            {'src': files['icon-maskable-512.png'], 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'},
        ],
    }
    put('manifest.webmanifest', json.dumps(manifest, indent=1).encode())

    version = a.version or digest(''.join(sorted(files.values())).encode())
    site = {'version': version, 'files': files, 'sizes': dict(sizes)}
    page = open(os.path.join(HERE, 'pennow-page.js'), encoding='utf-8').read()
    if '/*SITE*/null' not in page:
        fail('pennow-page.js has no /*SITE*/null to fill in')
    page = page.replace('/*SITE*/null', json.dumps(site, separators=(',', ':')))
    put('pennow-page.js', page.encode())

    html = open(os.path.join(HERE, 'index.html'), encoding='utf-8').read()
    for name in ('pennow-page.js', 'pennow.css', 'manifest.webmanifest', 'favicon.png'):
        html, n = re.subn(rf'"{re.escape(name)}"', f'"{files[name]}"', html)
        if n == 0:
            fail(f'index.html does not name {name}')
    html = html.replace('"icon-192.png"', f'"{files["icon-192.png"]}"')
    with open(os.path.join(a.out, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(html)

    # One version's files, kept by the service worker; the packs a page uses join them once it ran.
    precache = ['./'] + [files[n] for n in ('pennow-page.js', 'pennow.css', 'pennow.js', 'pennow.wasm',
                                              'manifest.webmanifest', 'favicon.png', 'icon-192.png',
                                              'assets.pack', 'font-latin.pack')]
    worker = open(os.path.join(HERE, 'service-worker.js'), encoding='utf-8').read()
    worker = worker.replace("'/*VERSION*/'", json.dumps(version))
    worker = worker.replace('/*PRECACHE*/[]', json.dumps(precache))
    worker = worker.replace('/*FILES*/[]', json.dumps(sorted(files.values()) + ['./', 'index.html']))
    with open(os.path.join(a.out, 'service-worker.js'), 'w', encoding='utf-8') as f:
        f.write(worker)

    # The content server's files, under the names the game asks for.
    shutil.copytree(a.content, os.path.join(a.out, 'content'),
                    ignore=shutil.ignore_patterns('CMakeFiles', '*.cmake', 'Makefile'))

    compressed = {}
    for root, _, names in os.walk(a.out):
        for name in names:
            if name.endswith(COMPRESSIBLE):
                path = os.path.join(root, name)
                compressed[os.path.relpath(path, a.out)] = compress(path)

    def sent(rel):
        size = os.path.getsize(os.path.join(a.out, rel))
        return compressed.get(rel, {}).get('.br', size)

    print(f'make-site: {a.out}/ holds version {version}')
    print(f'make-site: {"file":44} {"bytes":>9} {"gzip":>9} {"brotli":>9}')
    for rel in ['index.html', 'service-worker.js'] + sorted(files.values()):
        c = compressed.get(rel, {})
        print(f'make-site: {rel:44} {os.path.getsize(os.path.join(a.out, rel)):9d} '
              f'{c.get(".gz", "-"):>9} {c.get(".br", "-"):>9}')
    first = ['index.html', files['pennow-page.js'], files['pennow.css'], files['pennow.js'], files['pennow.wasm'],
             files['assets.pack'], files['font-latin.pack'], files['favicon.png'], files['manifest.webmanifest']]
    mib = 1024 * 1024
    for who, extra in (('English, normal pictures', ['pictures.pack']),
                       ('English, hd pictures', ['pictures-hd.pack']),
                       ('Japanese, normal pictures', ['pictures.pack', 'pictures-ja.pack', 'font-ja.pack']),
                       ('Japanese, hd pictures', ['pictures-hd.pack', 'pictures-hd-ja.pack', 'font-ja.pack'])):
        total = sum(sent(r) for r in first + [files[e] for e in extra if e in files])
        print(f'make-site: a first visit, {who}: {total / mib:.2f} MiB (brotli)')
    with open(a.record or os.path.join(a.build, 'site.json'), 'w') as f:
        json.dump({'version': version, 'files': files, 'first': first,
                   'sent': {r: sent(r) for r in ['index.html'] + list(files.values())}}, f, indent=1)


if __name__ == '__main__':
    main()
