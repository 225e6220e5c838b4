#!/usr/bin/env python3
"""Writes the manual's index page (Markdown) from the topic index "index.dat": each topic with links to the pages
and anchors its entries name.

Usage: topics_page.py INDEX_DAT OUTPUT_MD"""

import sys

PREFIX = "%INS_Manual%/"


def read_topics(path):
    """The topics in the file's order, each with its (entry, page#anchor) pairs; entries of one topic name gathered."""
    topics = {}
    topic = None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip()
            if not line:
                continue
            if not line.startswith(" "):
                topic = topics.setdefault(line, [])
                continue
            comma = line.find(",%")
            if topic is None or comma < 0:
                continue
            name, target = line[1:comma], line[comma + 1:]
            if not target.startswith(PREFIX):
                sys.exit("%s: the target %s does not lie in the manual (%s)" % (path, target, PREFIX))
            topic.append((name, target[len(PREFIX):]))
    return topics


def main():
    topics = read_topics(sys.argv[1])
    out = ["# Index", "", "The topics of Help > Topic Index, with the pages that tell of them.", ""]
    for topic in sorted(topics, key=str.lower):
        links = ", ".join("[%s](%s)" % (name, target) for name, target in topics[topic])
        out.append("- **%s**: %s" % (topic, links))
    with open(sys.argv[2], "w", encoding="utf-8") as page:
        page.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
