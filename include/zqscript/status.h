// The status that every operation of the module returns.
#pragma once

#include <stdint.h>

typedef uint32_t Status;

#define RES_OK 0u
// A required pointer is missing, or an argument is not accepted. Also when the host's scan services have
// no get_buffer or its object information no get_current_record, and when the host refuses a scan the
// memory for its context.
#define RES_BAD_ARGUMENT 0x800001u
// An allocation or a pool through the host failed, also for want of an allocation service; except for
// the two allocations of a scan named under RES_BAD_ARGUMENT and RES_HOST_FAILURE.
#define RES_OUT_OF_MEMORY 0x800002u
// The host has no query_interface or lacks one of its three tables; or it gives no scan instance, no
// container entry or information, no parent size, no rule engine or no hash sets; or such a call failed.
// Also when the host refuses a scan the memory for its punctuation counts.
#define RES_HOST_FAILURE 0x800003u
// A switch id cannot be placed, there was nothing to decode, or an encoded script's body ends inside an
// escape.
#define RES_BAD_DATA 0x800004u
// An option value is out of range.
#define RES_OUT_OF_RANGE 0x800005u
// The object could not be positioned or read, also for want of the service.
#define RES_READ_FAILED 0x80000bu
// The output stream took less than it was given, also for want of the service.
#define RES_WRITE_FAILED 0x80000cu
// An encoded script's checksum field holds a byte outside ASCII, so that it cannot be read. What a
// checksum says is never compared with the body.
#define RES_BAD_ENCODING 0x80001eu

// A status is a failure when any of these bits is set.
#define RES_FAILURE_MASK 0x3ffu

// Set by a scan that wrote a detection. It is no failure.
#define RES_DETECTED 0x80000000u
