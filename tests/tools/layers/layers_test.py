#!/usr/bin/env python3
"""Plants includes into a small tree and checks which ones scripts/check-layers refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../scripts/check-layers")

# A file of each layer, with the project headers they may reach.
TREE = {
    "engine/nodes/Scene.cpp": '#include "engine/nodes/Scene.h"\n#include <vector>\n',
    "engine/nodes/Scene.h": "#pragma once\n",
    "engine/render/sdl/SdlRenderBackend.cpp": "#include <SDL.h>\n",
    "engine/services/curl/CurlHttpTransport.cpp": "#include <curl/curl.h>\n",
    "commonlib/MyAPI.cpp": '#include "engine/nodes/Scene.h"\n#include <sys/stat.h>\n',
    "game/main/GameMainLayer.cpp": '#include "commonlib/MyAPI.h"\n#include "GameMainLayer.h"\n',
    "game/main/GameMainLayer.h": "#pragma once\n",
    "commonlib/MyAPI.h": "#pragma once\n",
    "host/desktop/DesktopHost.h": "#pragma once\n",
    "host/desktop/DesktopHost.cpp": '#include "game/main/GameMainLayer.h"\n#include <spawn.h>\n',
    "host/jni/JniEntryPoints.cpp": "#include <jni.h>\n#include <EGL/egl.h>\n",
}

# (file, planted line, a word the complaint must contain); None: the line is allowed.
CASES = [
    ("engine/nodes/Scene.cpp", '#include "game/main/GameMainLayer.h"', "engine/ may not include game/"),
    ("game/main/GameMainLayer.cpp", "#include <SDL2/SDL.h>", "sdl/ backend folder"),
    ("game/main/GameMainLayer.cpp", "#include <curl/curl.h>", "curl/ backend folder"),
    ("commonlib/MyAPI.cpp", '#include "host/desktop/DesktopHost.h"', "commonlib/ may not include host/"),
    ("commonlib/MyAPI.cpp", '#include "game/main/GameMainLayer.h"', "commonlib/ may not include game/"),
    ("engine/nodes/Scene.cpp", "#include <jni.h>", "JNI appears only in host/jni/"),
    ("game/main/GameMainLayer.cpp", "#include <unistd.h>", "system header"),
    ("game/main/GameMainLayer.cpp", "#include <pugixml.hpp>", "not a header this layer may use"),
    ("engine/nodes/Scene.cpp", '#include "../../host/desktop/DesktopHost.h"', "engine/ may not include host/"),
    ("engine/render/sdl/SdlRenderBackend.cpp", "#include <curl/curl.h>", "curl/ backend folder"),
    ("host/desktop/DesktopHost.cpp", '#include "host/jni/JniHostBridge.h"', "may not include host/jni/"),
    ("game/main/GameMainLayer.cpp", '#include "game/story/TalkNode.h"', None),
    ("engine/render/sdl/SdlRenderBackend.cpp", "#include <SDL_image.h>", None),
    ("host/desktop/DesktopHost.cpp", "#include <cstdio>", None),
]


def run(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)


class LayeringTest(unittest.TestCase):
    def make_tree(self, tmp):
        for rel, text in TREE.items():
            os.makedirs(os.path.join(tmp, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(tmp, rel), "w") as f:
                f.write(text)

    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.make_tree(tmp)
            result = run(tmp)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_planted_include(self):
        for rel, line, complaint in CASES:
            with self.subTest(file=rel, line=line), tempfile.TemporaryDirectory() as tmp:
                self.make_tree(tmp)
                with open(os.path.join(tmp, rel), "a") as f:
                    f.write(line + "\n")
                result = run(tmp)
                if complaint is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, f"{line} in {rel} passed")
                    self.assertIn(rel + ":", result.stderr)
                    self.assertIn(complaint, result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
