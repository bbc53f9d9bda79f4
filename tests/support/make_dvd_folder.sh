#!/usr/bin/env bash
# Makes a small DVD-Video folder for the tests: <out>/VIDEO_TS with a first menu of two buttons
# (button 1 plays title 1, button 2 title 2), title 1 of 15 s with 30 chapters (one every 0.5 s,
# far enough apart for a DVD's smallest units) and title 2 of 10 s with chapters at 0 and 3 s.
# Every title has two audio languages, "en" a 440 Hz tone and "fr" a 1000 Hz tone, and two
# subpicture streams, the first in "en" (a white box low in the picture), the second without a
# language (a yellow box above it); the disc shows neither until one is chosen. The title set's
# menus answer the menu commands: Root goes back to the first menu, and the Subpicture, Audio,
# Angle and Chapter menus play title 1 from chapter 2, 8, 14 and 20 (3 s apart). The titles'
# pictures are 352x288 PAL, so it is made in a second or two; the menus' are 720x576.
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
size=352x288
# The menu is full size, so the picture changes size between the menu and a title.
menusize=720x576
enc=(-target pal-dvd -g 5 -b:v 400k -ac 2 -ar 48000 -b:a 64k)
title() { # name seconds
  ffmpeg -v error -y -f lavfi -i "testsrc=size=$size:rate=25:duration=$2" \
    -f lavfi -i "sine=f=440:sample_rate=48000:duration=$2" -f lavfi -i "sine=f=1000:sample_rate=48000:duration=$2" \
    -map 0:v -map 1:a -map 2:a "${enc[@]}" -s $size "$1.raw.mpg"
}
title t1 15 &
title t2 10 &
ffmpeg -v error -y -f lavfi -i "color=c=navy:size=$menusize:rate=25:duration=1" -f lavfi -i "anullsrc=r=48000:cl=stereo" -t 1 \
  "${enc[@]}" -s $menusize menu.raw.mpg &
wait
# Subpicture pictures: boxes on a transparent ground, at most four colours each.
convert -size $size xc:none -fill white -draw "rectangle 40,220 200,260" sub0.png
convert -size $size xc:none -fill yellow -draw "rectangle 40,180 200,210" sub1.png
for layer in mbg:white mhl:red msel:green; do
  convert -size $size xc:none -fill "${layer#*:}" -draw "rectangle 40,60 160,100" -draw "rectangle 40,160 160,200" "${layer%%:*}.png"
done
# A subpicture every second, so a stream chosen during a title shows within a second.
spus() { # image
  printf '<subpictures><stream>'
  for i in $(seq 0 14); do printf '<spu start="00:00:%02d.00" end="00:00:%02d.00" image="%s"/>' $i $((i + 1)) "$1"; done
  printf '</stream></subpictures>'
}
spus sub0.png > s0.xml
spus sub1.png > s1.xml
for t in t1 t2; do
  spumux -P -s 0 s0.xml < $t.raw.mpg > $t.s0.mpg 2>/dev/null
  spumux -P -s 1 s1.xml < $t.s0.mpg > $t.mpg 2>/dev/null
done
cat > m.xml <<X
<subpictures><stream><spu start="0" end="00:01:00.00" force="yes" image="mbg.png" highlight="mhl.png" select="msel.png">
<button name="b1" x0="40" y0="60" x1="160" y1="100" down="b2"/>
<button name="b2" x0="40" y0="160" x1="160" y1="200" up="b1"/>
</spu></stream></subpictures>
X
spumux -P -m dvd m.xml < menu.raw.mpg > menu.mpg 2>/dev/null
chapters=0
for i in $(seq 1 29); do chapters+=",$((i * 5 / 10)).$((i * 5 % 10))"; done
cat > d.xml <<X
<dvdauthor dest="$out" jumppad="yes">
 <vmgm><menus><video format="pal"/>
  <pgc entry="title"><button name="b1">jump title 1;</button><button name="b2">jump title 2;</button>
   <vob file="menu.mpg" pause="inf"/></pgc>
 </menus></vmgm>
 <titleset>
  <menus><video format="pal"/><pgc entry="root"><pre>jump vmgm menu;</pre></pgc>
   <pgc entry="subtitle"><pre>jump title 1 chapter 2;</pre></pgc><pgc entry="audio"><pre>jump title 1 chapter 8;</pre></pgc>
   <pgc entry="angle"><pre>jump title 1 chapter 14;</pre></pgc><pgc entry="ptt"><pre>jump title 1 chapter 20;</pre></pgc></menus>
  <titles><video format="pal"/><audio lang="en"/><audio lang="fr"/><subpicture lang="en"/><subpicture/>
   <pgc><vob file="t1.mpg" chapters="$chapters"/><post>call vmgm menu;</post></pgc>
   <pgc><vob file="t2.mpg" chapters="0,3"/><post>call vmgm menu;</post></pgc>
  </titles>
 </titleset>
</dvdauthor>
X
dvdauthor -x d.xml >/dev/null 2>dvdauthor.log || { cat dvdauthor.log >&2; exit 1; }
