"""What the scripts that write MIDI files share: a MIDI file's variable-length quantity."""


def vlq(value):
    """Seven bits a byte, most significant first, every byte but the last with its top bit set."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)
