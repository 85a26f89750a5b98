#!/usr/bin/env python3
"""Turns the page's WAV files into FLAC, in place.

The tunes are most of what a visitor downloads, and 16-bit PCM hardly
shrinks under gzip; FLAC holds the same samples in about two thirds of the
bytes (the game-over tune in a fifth). The WAV file's own chunks (its
header, and the tune's section markers after the samples) travel in the
FLAC file as they are, so the page can put the very same file back together
before the game starts (web/sound_files.js). The page rebuilds 16-bit
samples only; any other WAV file, or one the encoder refuses, is sent as it is.

    pack_sounds.py FLAC_PROGRAM FOLDER
"""
import pathlib
import subprocess
import sys
import wave


def is_pcm16(path: pathlib.Path) -> bool:
    try:
        with wave.open(str(path)) as w:
            return w.getsampwidth() == 2 and w.getcomptype() == "NONE" and w.getnframes() > 0
    except (wave.Error, EOFError):
        return False


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: pack_sounds.py FLAC_PROGRAM FOLDER", file=sys.stderr)
        return 2
    flac, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    for wav in sorted(folder.glob("*.wav")):
        if not is_pcm16(wav):
            print(f"{wav.name}: not 16-bit PCM, sent as WAV")
            continue
        packed = wav.with_suffix(".flac")
        encoded = subprocess.run(
            [flac, "--best", "--verify", "--silent", "--force", "--keep-foreign-metadata",
             "--no-padding", "--no-seektable", "-o", str(packed), str(wav)],
            stderr=subprocess.PIPE, text=True)
        if encoded.returncode != 0:
            print(f"{wav.name}: the encoder refused it, sent as WAV ({encoded.stderr.strip()})")
            packed.unlink(missing_ok=True)
            continue
        print(f"{wav.name}: {wav.stat().st_size} bytes as WAV, {packed.stat().st_size} as FLAC")
        wav.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main())
