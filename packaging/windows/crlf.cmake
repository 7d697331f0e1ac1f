# cmake -DIN=PATH -DOUT=PATH -P crlf.cmake: writes a text file again with Windows' line
# endings.
file(READ ${IN} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
