#pragma once
// OpenAL Soft's extensions (loopback rendering, pausing the device), looked up at run time. The
// browser's OpenAL has none of them and no alext.h, so there their few names are declared here
// and alcIsExtensionPresent says no.
#include <AL/al.h>
#include <AL/alc.h>

#ifdef __EMSCRIPTEN__
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_MAX_AUXILIARY_SENDS 0x20003
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice*);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice*);
#else
#include <AL/alext.h>
#include <AL/efx.h>
#endif
