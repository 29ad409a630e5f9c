"""A contact sheet: one PNG per level (the game's --screenshot) tiled eight to a row, scaled to
320x180, with the standard library only (no imaging package on the build machine).

    python3 tools/levelgen/contactsheet.py sheet.png F0.png F1.png ...
"""
import zlib, struct, sys, glob, os
def read(p):
    d=open(p,'rb').read(); i=8; idat=b''
    while i<len(d):
        n,=struct.unpack('>I',d[i:i+4]); t=d[i+4:i+8]; c=d[i+8:i+8+n]; i+=12+n
        if t==b'IHDR': w,h,bd,ct=struct.unpack('>IIBB',c[:10])
        elif t==b'IDAT': idat+=c
    bpp={2:3,6:4}[ct]; raw=zlib.decompress(idat); st=w*bpp; out=[]; prev=bytearray(st); o=0
    for y in range(h):
        f=raw[o]; line=bytearray(raw[o+1:o+1+st]); o+=1+st
        for x in range(st):
            a=line[x-bpp] if x>=bpp else 0; b=prev[x]; c=prev[x-bpp] if x>=bpp else 0
            if f==1: line[x]=(line[x]+a)&255
            elif f==2: line[x]=(line[x]+b)&255
            elif f==3: line[x]=(line[x]+(a+b)//2)&255
            elif f==4:
                p_=a+b-c; pa,pb,pc=abs(p_-a),abs(p_-b),abs(p_-c)
                line[x]=(line[x]+(a if pa<=pb and pa<=pc else b if pb<=pc else c))&255
        out.append(line); prev=line
    return w,h,bpp,out
names=sys.argv[2:]; cols=8; tw,th=320,180; pad=4
rows=(len(names)+cols-1)//cols; W=cols*(tw+pad)+pad; H=rows*(th+pad)+pad
img=[bytearray([30,30,36]*W) for _ in range(H)]
for k,n in enumerate(names):
    w,h,bpp,px=read(n); ox=pad+(k%cols)*(tw+pad); oy=pad+(k//cols)*(th+pad)
    for y in range(th):
        src=px[y*h//th]; dst=img[oy+y]
        for x in range(tw):
            sx=(x*w//tw)*bpp; dst[(ox+x)*3:(ox+x)*3+3]=src[sx:sx+3]
raw=b''.join(b'\0'+bytes(r) for r in img)
def chunk(t,c): return struct.pack('>I',len(c))+t+c+struct.pack('>I',zlib.crc32(t+c)&0xffffffff)
open(sys.argv[1],'wb').write(b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',W,H,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(raw,6))+chunk(b'IEND',b''))
