"""The connection check finds each lambda connection that could let an exception into the event loop."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "..", "scripts", "check_connects")
loader = importlib.machinery.SourceFileLoader("check_connects", SCRIPT)
found = importlib.util.spec_from_loader("check_connects", loader)
checker = importlib.util.module_from_spec(found)
loader.exec_module(checker)


def unguarded_lines(source):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False, encoding="utf-8") as f:
        f.write(source)
    try:
        return checker.check(f.name)
    finally:
        os.unlink(f.name)


class CheckConnects(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a bare lambda", "connect(b, &QPushButton::clicked, this, [this] { Apply(); });", [1]),
            ("Qt's own connect, spelled out", "QObject::connect(b, &B::clicked, b, [] { Quit(); });", [1]),
            ("a lambda over several lines, found at its connect",
             "\n  connect(box, &QComboBox::activated, this,\n          [this](int i) {\n    Pick(i);\n  });", [2]),
            ("a guard that is not the whole body", "connect(b, &B::clicked, this, [this] { Log(); RunGuarded([] {}); });", [1]),
            ("through the guarded connect", "ConnectGuarded(b, &QPushButton::clicked, this, [this] { Apply(); });", []),
            ("a body that is one guarded call", "connect(b, &B::clicked, this, [this] { RunGuarded([this] { Apply(); }); });", []),
            ("a class's own guard", "connect(e, &E::textChanged, this, [this] { Safely([this] { Edited(); }); });", []),
            ("a member function, no lambda", "connect(b, &B::clicked, this, &TDialog::Apply);", []),
            ("a lambda in a comment", "// connect(b, &B::clicked, this, [this] { Apply(); });", []),
            ("a lambda in a string", 'Log("connect(b, &B::clicked, this, [this] { Apply(); })");', []),
            ("disconnect is no connection", "disconnect(b, &B::clicked, this, nullptr); Call([this] { x(); });", []),
        ]
        for name, source, lines in cases:
            with self.subTest(name):
                self.assertEqual(unguarded_lines(source), lines)


if __name__ == "__main__":
    unittest.main()
