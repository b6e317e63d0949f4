// The status that every operation of the module returns.
#pragma once

#include <stdint.h>

typedef uint32_t Status;

#define RES_OK 0u
#define RES_BAD_ARGUMENT 0x800001u   // a required pointer is missing, or an argument is not accepted
#define RES_OUT_OF_MEMORY 0x800002u  // an allocation through the host failed
#define RES_HOST_FAILURE 0x800003u   // a host service is missing, or a call to it failed
#define RES_BAD_DATA 0x800004u       // a switch id cannot be placed, or there was nothing to decode
#define RES_OUT_OF_RANGE 0x800005u   // an option value is out of range
#define RES_READ_FAILED 0x80000bu    // the object could not be positioned or read
#define RES_WRITE_FAILED 0x80000cu   // the output stream took less than it was given
#define RES_BAD_ENCODING 0x80001eu   // an encoded script has a damaged length or checksum field

// A status is a failure when any of these bits is set.
#define RES_FAILURE_MASK 0x3ffu

// Set by a scan that wrote a detection. It is no failure.
#define RES_DETECTED 0x80000000u
