# Orca's customizations for tests/ui/orca_road_test.sh: every string Orca
# hands to its speech server is also written, one utterance a line, to the
# file named by QUIZ_SPOKEN_WORDS. Orca loads this file from its user
# settings folder at start; its own debug log would hold the same words
# among far too much else, and slow it down.
import os

import orca.speech

_spoken = os.environ.get("QUIZ_SPOKEN_WORDS")
_speak = orca.speech._speak


def _speak_and_write(text, acss, interrupt):
    if _spoken:
        with open(_spoken, "a", encoding="utf-8") as words:
            words.write(" ".join(text.split()) + "\n")
    _speak(text, acss, interrupt)


orca.speech._speak = _speak_and_write
