"""JSON text for content files: indented, with every value that fits on a line kept on one line, so
that points, colours, curve keys and prize tables read as one row each. Standard library only."""

import json

WIDTH = 110


def dumps(value, indent=0, lead=0):
    """`indent` is the indentation of the line the value starts on, `lead` what precedes it there."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent + lead <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        rows = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2, len(k) + 4)
                for k, v in value.items()]
        return "{\n" + ",\n".join(rows) + "\n" + " " * indent + "}"
    rows = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(rows) + "\n" + " " * indent + "]"


def write(path, value):
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(dumps(value) + "\n")
