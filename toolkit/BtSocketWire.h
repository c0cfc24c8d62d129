// BtSocketWire: big-endian integers, floats as text and NUL-terminated strings read from and written to
// a socket with the exact-count reads and writes; failures show in the connection-error flag.
#pragma once

/// Bytes of the text buffer of a float item: the printed value has at most kBtSocketFloatTextBytes - 1
/// characters.
constexpr int kBtSocketFloatTextBytes = 128;

/// Reads and drops n bytes in pieces of up to 1024; stops early once a piece sets the flag.
void BtSocketSkip(int fd, int n);

/// One byte, 0..255; 0 on a failure, which shows only in the flag.
int BtSocketReadByte(int fd);

/// A big-endian u16, 0..65535; -1 (flag set) when the two bytes can't be read.
int BtSocketReadUInt16(int fd);

/// A big-endian two's-complement int32; -1 with the flag set when the four bytes can't be read (a true
/// -1 is told from a failure only by the flag).
int BtSocketReadInt32(int fd);

/// A float item: u16 length L, then L characters read with "%f". Of a text longer than
/// kBtSocketFloatTextBytes - 1 characters the rest is read and dropped. -1.0 when the flag is set
/// after a read, or when the text holds no number.
float BtSocketReadFloat(int fd);

/// Reads a string one byte at a time into buffer until its 0 byte or until max bytes have been read,
/// and returns buffer; the text is always terminated within the max bytes, so when the max-th byte is
/// not the 0 byte it is dropped. Null, the bytes read so far terminated, when the flag is set after a
/// read. max of 0 or less leaves the buffer untouched and returns it.
char* BtSocketReadString(int fd, char* buffer, int max);

/// Sends the low byte of v; BtSocketSendAll's result.
int BtSocketWriteByte(int fd, int v);

/// Sends the low 16 bits of v, most significant byte first.
void BtSocketWriteUInt16(int fd, int v);

/// Sends v as four bytes, most significant first.
void BtSocketWriteInt32(int fd, int v);

/// Sends v printed with "%g" as a float item (length, then the characters), as two sends; the second
/// is skipped when the first sets the flag.
void BtSocketWriteFloat(int fd, float v);

/// Sends the characters of text and then its 0 byte, as two sends; the second is skipped when the first
/// sets the flag. text must not be null.
void BtSocketWriteString(int fd, const char* text);
