// Structures packed on two bytes until poppack.h.
#pragma pack(push, 2)
