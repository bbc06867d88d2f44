#!/usr/bin/env python3
"""Validates every JSON document that the console tests kept against its
published schema: the report (and error document) of ORVCleanC --json, and
the manifest of a set-aside folder.

check_json_documents.py SCHEMA_FOLDER DOCUMENTS_FOLDER
"""
import json
import pathlib
import sys

import jsonschema

SCHEMAS = {
    "report": "orvcleanc-report.schema.json",
    "manifest": "orvclean-manifest.schema.json",
}


def main(schema_folder, documents_folder):
    validators = {}
    for kind, name in SCHEMAS.items():
        schema = json.loads((pathlib.Path(schema_folder) / name).read_text(encoding="utf-8"))
        jsonschema.Draft202012Validator.check_schema(schema)
        validators[kind] = jsonschema.Draft202012Validator(schema)
    counts = dict.fromkeys(SCHEMAS, 0)
    failures = 0
    for path in sorted(pathlib.Path(documents_folder).glob("*.json")):
        kind = "manifest" if path.name.startswith("manifest-") else "report"
        try:
            # A file of the tests' own name; the document as the program wrote it.
            document = json.loads(path.read_bytes().decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            print(f"{path.name}: no JSON document: {error}")
            failures += 1
            continue
        errors = sorted(validators[kind].iter_errors(document), key=lambda e: list(e.path))
        for error in errors:
            # Of a report or an error document, what the nearer shape says.
            for cause in error.context or [error]:
                where = "/".join(str(part) for part in cause.absolute_path) or "(the document)"
                print(f"{path.name}: {where}: {cause.message[:300]}")
        failures += bool(errors)
        counts[kind] += 1
    # None kept means the tests no longer keep them, not that all is well.
    for kind, count in counts.items():
        if count == 0:
            print(f"no {kind} documents in {documents_folder}")
            failures += 1
    print(f"{counts['report']} reports and {counts['manifest']} manifests checked, "
          f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
