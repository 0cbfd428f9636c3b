// Ends the packing of the last pshpack*.h.
#pragma pack(pop)
