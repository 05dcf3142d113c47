#pragma once

// The processing-load meter's hooks, which the wave devices call as they start and stop and as
// each buffer is processed. The program never makes a meter, so there is nothing to measure.
inline void MeterDeviceStarted() {}
inline void MeterDeviceStopped() {}
inline void MeterBufferBegin() {}
inline void MeterBufferEnd() {}
