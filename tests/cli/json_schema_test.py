"""texcalc --json against its published schema, run through the built tool.

usage: json_schema_test.py TEXCALC SCHEMA
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

import jsonschema

TOOL = ""
SCHEMA = {}


def run(args, stdin=""):
    done = subprocess.run([TOOL, "--json", *args], input=stdin.encode(), capture_output=True,
                          timeout=60, check=False)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


class JsonOutput(unittest.TestCase):
    def check(self, args, stdin="", status=0):
        code, out, err = run(args, stdin)
        self.assertEqual(code, status, err)
        self.assertEqual(err, "")
        document = json.loads(out)
        jsonschema.validate(document, SCHEMA)
        return document

    def test_every_kind_of_input_fits_the_schema(self):
        with tempfile.TemporaryDirectory() as folder:
            sheet = os.path.join(folder, "sheet.tex")
            with open(sheet, "wb") as f:
                f.write("\ufeffx = 2\r\nx + 1 =\r\n\r\ny + \\frac{1}{0} =\r\n".encode())
            cases = [
                (["1+2="], ""),
                (["x = 2", "x + 1 =", "y ="], ""),
                ([], "\\int_{0}^{1}{x^2}{dx}=\n1\u00f70=\n"),
                (["-"], "\"quoted\\\" \x01 text\" =\n"),
                ([sheet, "-"], "a=1\n"),
                ([""], ""),
            ]
            for args, stdin in cases:
                with self.subTest(args=args, stdin=stdin):
                    self.check(args, stdin)

    def test_spans_point_into_the_worksheet(self):
        text = "x = 2\n\u03c0 x + y =\n1+2=\n"
        document = self.check([], text)
        (sheet,) = document["sheets"]
        self.assertEqual(sheet["source"], "-")
        worksheet = text.encode()
        for line in sheet["lines"]:
            span = line["input"]
            if span is None:
                continue
            typed = worksheet[span["start"]:span["end"]].decode()
            self.assertNotIn("\n", typed)
            self.assertTrue(line["output"].startswith(typed.split("=")[0].rstrip()), line)

    def test_reasons_are_in_the_document_not_on_standard_error(self):
        document = self.check(["--strict", "x = 2", "x + y ="], status=3)
        lines = document["sheets"][0]["lines"]
        self.assertEqual([line["status"] for line in lines], ["as-typed", "not-computed"])
        reason = lines[1]["reason"]
        self.assertEqual(reason["code"], "undefined-name")
        self.assertEqual(reason["text"], "y has no value")
        self.assertEqual((reason["span"]["line"], reason["span"]["column"]), (2, 5))

    def test_sources_name_the_files_in_order(self):
        with tempfile.TemporaryDirectory() as folder:
            names = [os.path.join(folder, n) for n in ("a.tex", "b.tex")]
            for name in names:
                with open(name, "w", encoding="utf-8") as f:
                    f.write("1+2=\n")
            document = self.check(names)
            self.assertEqual([s["source"] for s in document["sheets"]], names)
            self.assertEqual(self.check(["1+2="])["sheets"][0]["source"], None)


if __name__ == "__main__":
    TOOL, schema_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        SCHEMA = json.load(f)
    jsonschema.Draft202012Validator.check_schema(SCHEMA)
    unittest.main(argv=sys.argv[:1], verbosity=1)
