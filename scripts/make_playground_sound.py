#!/usr/bin/env python3
"""Writes data/playground/step.wav: the lizard's soft footstep, a short pitched tap that fades."""
import math
import struct
import wave
from pathlib import Path

RATE = 22050
SECONDS = 0.14


def sample(i: int) -> float:
    t = i / RATE
    pitch = 520 * math.exp(-t * 9)  # a drop in pitch reads as a light patter
    body = math.sin(2 * math.pi * pitch * t) * math.exp(-t * 38)
    click = math.sin(2 * math.pi * 2400 * t) * math.exp(-t * 260) * 0.35
    return 0.55 * (body + click)


def main() -> None:
    out = Path(__file__).resolve().parent.parent / "data" / "playground" / "step.wav"
    out.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, sample(i))) * 32767)) for i in range(int(RATE * SECONDS)))
        w.writeframes(frames)


if __name__ == "__main__":
    main()
