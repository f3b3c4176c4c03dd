"""The translation checker catches each kind of broken or missing translation, and passes good ones."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "..", "scripts", "check-translations")
loader = importlib.machinery.SourceFileLoader("check_translations", SCRIPT)
found = importlib.util.spec_from_loader("check_translations", loader)
checker = importlib.util.module_from_spec(found)
loader.exec_module(checker)

TS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Unit</name>
    <message>
        <source>{source}</source>
        <translation{attrs}>{translation}</translation>
    </message>
</context>
</TS>
"""


def check(source, translation, attrs=""):
    with tempfile.NamedTemporaryFile("w", suffix=".ts", delete=False, encoding="utf-8") as f:
        f.write(TS.format(source=source, translation=translation, attrs=attrs))
    try:
        texts, missing, problems = checker.check_file(f.name)
    finally:
        os.unlink(f.name)
    return texts, len(missing), len(problems)


class CheckerTest(unittest.TestCase):
    def test_cases(self):
        # (source, translation, attributes, missing, broken)
        cases = [
            ("&amp;File", "&amp;Datei", "", 0, 0),
            ("Open %1 of %2", "%2 von %1 öffnen", "", 0, 0),  # order may change, the set may not
            ("Drag &amp;&amp; drop", "Ziehen &amp;&amp; ablegen", "", 0, 0),  # "&&" is an ampersand
            ("&amp;File", "Datei", "", 0, 1),  # access key dropped
            ("File", "&amp;Datei", "", 0, 1),  # access key added
            ("%1 objects", "Objekte", "", 0, 1),  # placeholder dropped
            ("Size %d", "Größe %d x %s", "", 0, 1),  # placeholder added
            ("Page %1", "Seite %2", "", 0, 1),  # placeholder renumbered
            ("%n items", "%n Elemente", "", 0, 0),
            ("&amp;File", "&amp;Datei", ' type="unfinished"', 1, 0),
            ("&amp;File", "", "", 1, 0),
            ("&amp;File", "   ", "", 1, 0),
            ("100%)", "100 %)", "", 0, 0),  # a bare percent sign is no placeholder
            (r"One\nTwo", r"Eins\nZwei", "", 0, 0),
            (r"One\nTwo", "Eins Zwei", "", 0, 1),  # the program's line break dropped
            (" object not created", " Objekt nicht erstellt", "", 0, 0),
            (" object not created", "Objekt nicht erstellt", "", 0, 1),  # glued to the text before it
            ("Error: ", "Fehler:", "", 0, 1),
        ]
        for source, translation, attrs, missing, broken in cases:
            with self.subTest(source=source, translation=translation):
                self.assertEqual(check(source, translation, attrs), (1, missing, broken))

    def test_main_exit_codes(self):
        with tempfile.TemporaryDirectory() as folder:
            good = os.path.join(folder, "good.ts")
            unfinished = os.path.join(folder, "unfinished.ts")
            broken = os.path.join(folder, "broken.ts")
            for path, translation, attrs in [(good, "&amp;Datei", ""), (unfinished, "", ' type="unfinished"'),
                                             (broken, "Datei", "")]:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(TS.format(source="&amp;File", translation=translation, attrs=attrs))
            self.assertEqual(checker.main([good]), 0)
            self.assertEqual(checker.main([unfinished]), 1)
            self.assertEqual(checker.main(["--missing-exit", "77", unfinished]), 77)
            # A broken translation fails even where missing ones are let through.
            self.assertEqual(checker.main(["--missing-exit", "77", broken, unfinished]), 1)


if __name__ == "__main__":
    unittest.main()
