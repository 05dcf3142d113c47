#pragma once

// A point object that stores itself in a stream as exactly nine bytes: two 32-bit values and one
// byte, little-endian, with no header. The kit gives the values no meaning of its own.

#include "platform/ui/Classes.h"

#include <cstdint>
#include <istream>
#include <ostream>

class TMMEnvelopePoint : public TObject
{
public:
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;
    std::uint8_t Flag = 0;

    virtual void WriteToStream(std::ostream& Stream) const;
    // False, leaving the point as it was, when the stream holds fewer than nine bytes.
    virtual bool ReadFromStream(std::istream& Stream);
};
