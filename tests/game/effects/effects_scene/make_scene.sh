#!/usr/bin/env bash
# Writes a small play-field scene with every effect as loose files beside a built program, for
# looking at the effects in the real window:
#
#   cp -r build/zephon build/ZephonPuzzle.grp build/Localisation.lbm build/xml2lbm /tmp/demo
#   tests/game/effects/effects_scene/make_scene.sh /tmp/demo
#   /tmp/demo/zephon /scene EffectsDemo.xml
#
# A drifting sky (CAISkyEffect) behind a round field of level 1 (locks, silver, gold and card
# tiles) played by the field's self-test player, a roulette wheel that spins at once and pays its
# prize to the field, a rain of drops over it (CAIRainLifeTime, "Rain Bonus"), flying cards from
# the card tiles, white energy lines from the combos, sparks, stars and clouds, and a panel on a
# relax mover. The loose registry "AllEntities.lbm" replaces the pack's, so write it into a copy
# of the build folder. Pictures are drawn with ImageMagick; the XML goes through xml2lbm. Nothing
# here is part of the game's data.
set -euo pipefail
out=$(cd "${1:?usage: make_scene.sh PROGRAM_DIR}" && pwd)
xml2lbm="$out/xml2lbm"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$out/Models/Demo" "$out/Entities/Demo" "$out/Scenes" "$out/Levels"
pics="$out/Models/Demo"

# --- pictures ---
convert -size 64x64 plasma:'#203060'-'#80a0ff' -blur 0x2 -type TrueColor "$pics/Noise.png"
convert -size 2x2 xc:white "$pics/White.png"
# The ball atlas: 4 by 4 cells of 32 pixels, colours 0 to 6, the field-bonus ball in (0, 2).
colours=(red '#30c030' '#3060ff' yellow '#c040c0' '#30d0d0' orange)
atlas=(-size 128x128 xc:none)
for i in 0 1 2 3 4 5 6 8; do
    fill=${colours[$i]:-white}
    atlas+=(\( -size 32x32 xc:none -fill "$fill" -stroke '#00000080' -draw 'circle 16,16 16,3' \)
        -geometry +$((i % 4 * 32))+$((i / 4 * 32)) -composite)
done
convert "${atlas[@]}" "$pics/Balls.png"
# The tile column: silver, gold, card, colour tile.
convert -size 32x128 xc:none -fill '#c0c0d0' -draw 'roundrectangle 2,2 29,29 5,5' \
    -fill '#e0b030' -draw 'roundrectangle 2,34 29,61 5,5' -fill '#f0f0ff' -draw 'roundrectangle 6,66 25,93 3,3' \
    -fill '#8040a0' -draw 'roundrectangle 2,98 29,125 5,5' "$pics/Tiles.png"
convert -size 32x32 xc:none -fill none -stroke '#ffe040' -strokewidth 3 -draw 'circle 16,16 16,4' "$pics/Lock.png"
convert -size 16x32 xc:none -fill '#a0d0ff' -draw 'ellipse 8,20 5,10 0,360' -fill white -draw 'circle 8,24 8,21' \
    "$pics/Drop.png"
convert -size 32x32 radial-gradient:'#c0e0ff'-none "$pics/Splash.png"
convert -size 32x32 radial-gradient:'#fff0a0'-none "$pics/Spark.png"
convert -size 16x16 xc:none -fill white -draw 'polygon 8,0 10,6 16,8 10,10 8,16 6,10 0,8 6,6' "$pics/Star.png"
convert -size 96x48 radial-gradient:'#ffffffa0'-none "$pics/Cloud.png"
convert -size 40x56 xc:'#f0f0ff' -stroke '#4060a0' -strokewidth 3 -fill '#80a0e0' -draw 'polygon 20,8 34,28 20,48 6,28' \
    "$pics/Card.png"
convert -size 64x8 gradient:'#ffffff'-'#80c0ff' "$pics/Energy.png"
convert -size 180x40 xc:'#203050' -stroke '#a0b0e0' -fill none -draw 'rectangle 1,1 178,38' \
    -stroke none -fill '#e0e8ff' -font DejaVu-Sans -pointsize 16 -gravity center -annotate 0 'relax mover' \
    "$pics/Panel.png"
sector() { # code, colour, text
    convert -size 100x60 xc:none -fill "$2" -stroke black -draw 'polygon 0,30 100,0 100,60' \
        -stroke none -fill black -font DejaVu-Sans-Bold -pointsize 14 -annotate +62+35 "$3" "$pics/Sector$1.png"
}
sector 0 '#808080' '0'
sector 1 '#ff4040' 'R'
sector 3 '#4060ff' 'B'
sector 6 '#e0c040' 'T'
sector 7 '#40e040' 'L'

# --- X files: quads in the x-z plane (a 2D model shows the file's -z as the screen's y) ---
quad() { # file, left, right, bottom, top, texture, u max, v max
    cat > "$pics/$1" <<X
xof 0302txt 0032
Mesh Quad { 4; $2;0;$5;, $3;0;$5;, $3;0;$4;, $2;0;$4;; 2; 3;0,1,2;, 3;0,2,3;;
 MeshTextureCoords { 4; 0;0;, ${7:-1};0;, ${7:-1};${8:-1};, 0;${8:-1};; }
 MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "$6"; } } } }
X
}
quad Ball.x -13 13 -13 13 Balls.png 0.25 0.25
quad Tile.x -17 17 -17 17 Tiles.png 1 0.25
quad Lock.x -14 14 -14 14 Lock.png
quad Drop.x -6 6 -12 12 Drop.png
quad Splash.x -16 16 -16 16 Splash.png
quad Spark.x -12 12 -12 12 Spark.png
quad Star.x -8 8 -8 8 Star.png
quad Cloud.x -60 60 -30 30 Cloud.png
quad Card.x -14 14 -20 20 Card.png
quad Panel.x -90 90 -20 20 Panel.png
for code in 0 1 3 6 7; do
    # A wedge from the hub outward along +x (a 2D model's -z is the screen's y).
    quad "Sector$code.x" 0 120 -24 24 "Sector$code.png"
done

# --- documents ---
lbm() { # relative path, XML
    printf '%s\n' "$2" > "$tmp/doc.xml"
    "$xml2lbm" "$tmp/doc.xml" "$out/${1%.xml}.lbm"
}
model() { # name, X file, extra keys
    lbm "Models/Demo/$1.xml" "<Model Name=\"$1\"><FileName Value=\"$2\"/><b2D Value=\"true\"/><bUseAlpha Value=\"true\"/><sCullMode Value=\"None\"/><bCachable Value=\"false\"/><bZBufferEnable Value=\"false\"/>$3</Model>"
}
for m in Ball Tile Lock Drop Splash Spark Star Cloud Card Panel Sector0 Sector1 Sector3 Sector6 Sector7; do
    model "$m" "$m.x" ""
done
lbm Models/Demo/Sky.xml '<Model Name="Sky"><bUseCustomMesh Value="true"/><b2D Value="true"/><sCullMode Value="None"/><bZBufferEnable Value="false"/><sCustomTexture Value="White.png"/></Model>'
lbm Models/Demo/Line.xml '<Model Name="Line"><bUseCustomMesh Value="true"/><b2D Value="true"/><bUseAlpha Value="true"/><sAlphaFunction Value="Add"/><sCullMode Value="None"/><bZBufferEnable Value="false"/></Model>'

none='<AIPhysics Name="CAINoPhysics"/>'
entity() { # file, name, model, keys, prefix behaviours, physics and lifetime
    lbm "Entities/Demo/$1" "<Entity Name=\"$2\">${3:+<Model FileName=\"Demo\\$3.xml\"/>}$4<AIList><PrefixAIList>${5:-}</PrefixAIList>${6:-$none}</AIList></Entity>"
}
life() { # seconds
    echo "<AILifeTime Name=\"CAIDefaultLifeTime\"><fTimeToLive Value=\"$1\"/></AILifeTime>"
}
entity Sky.xml Sky Sky '<p3Position Value="320,240,0.99"/><iRenderPriority Value="1"/>' \
    '<AI Name="CAISkyEffect"><sNoiseTexture Value="..\..\Models\Demo\Noise.png"/><iNumCellsX Value="32"/><iNumCellsY Value="24"/><p3NoiseMoveSpeed Value="0.0015,0.0008,0"/></AI>'
entity Field.xml Field "" "" '<AI Name="CAIGameLogic"><bMegaSelfTest Value="true"/></AI>'
entity Ball.xml Ball Ball '<iRenderPriority Value="62"/>'
entity Tile.xml Tile Tile '<iRenderPriority Value="61"/>'
entity Lock.xml Lock Lock '<iRenderPriority Value="63"/>'
entity Drop.xml "Rain Drop" Drop '<iRenderPriority Value="70"/>'
entity Splash.xml "Drop Splash" Splash '<iRenderPriority Value="70"/>' \
    '<AI Name="CAIScale"><p3ScaleVelocityAdd Value="0.1,0.1,0"/></AI>' "$none$(life 0.4)"
entity Rain.xml "Rain Bonus" "" "" \
    '<AI Name="CAIRainLifeTime"><fMarginLeft Value="140"/><fMarginRight Value="140"/><iNumDropsToLaunch Value="30"/><fDropDelay Value="0.3"/><fDropMoveSpeed Value="240"/><fExplosionRadius Value="30"/><fBottomBorderY Value="470"/><sDeathParticles Value="Drop Splash"/><sDeathSound Value="Click"/></AI>'
entity Card.xml "Flying Card" Card '<iRenderPriority Value="75"/>' '' \
    '<AIPhysics Name="CAIFlyingCardPhysics"><p3Target Value="600,40,0.1"/><fMoveSpeed Value="300"/></AIPhysics>'
entity Line.xml "Energy Line White" Line '<iRenderPriority Value="76"/>' \
    '<AI Name="CAIEnergyLine"><sTexture Value="..\..\Models\Demo\Energy.png"/><fLineWidth Value="8"/><fAdditionalPointsDeviation Value="14"/><fBackFrontDelay Value="0.6"/></AI>'
entity Spark.xml Spark Spark '<iRenderPriority Value="80"/>' '<AI Name="CAIScale"><p3ScaleVelocityAdd Value="-0.02,-0.02,0"/></AI>' "$none$(life 0.6)"
entity Star.xml Star Star '<iRenderPriority Value="80"/>' '' "<AIPhysics Name=\"CAIDefaultPhysics\"/>$(life 1.5)"
entity Cloud.xml Cloud Cloud '<iRenderPriority Value="5"/>' \
    '<AI Name="CAIMoveByVector"><p3Vector Value="1,0,0"/><fSpeed Value="20"/></AI>' "<AIPhysics Name=\"CAIDefaultPhysics\"/>$(life 12)"
entity Sparks.xml Sparks "" "" \
    '<AI Name="CAISparksGenerator"><iDelay Value="20"/><sParticlesNames Value="Spark"/><fScaleMin Value="0.5"/><fScaleMax Value="1.5"/><PositionsTable><P Value="40,440,0.1"/><P Value="600,440,0.1"/><P Value="40,40,0.1"/></PositionsTable></AI>'
entity Stars.xml Stars "" '<p3Position Value="560,400,0.1"/>' \
    '<AI Name="CAIStarsGenerator"><iDelay Value="6"/><sParticlesNames Value="Star"/><fSourceRadius Value="10"/><fMaxVelocity Value="3000"/><VertexColorsTable><C Value="FFFFE060"/><C Value="FF80C0FF"/><C Value="FFFF80C0"/></VertexColorsTable></AI>'
entity Clouds.xml Clouds "" '<p3Position Value="-60,120,0.9"/>' \
    '<AI Name="CAICloudsGenerator"><iDelay Value="120"/><sParticleName Value="Cloud"/><bInheritSpawnerMatrix Value="false"/></AI>'
entity Panel.xml Panel Panel '<p3Position Value="110,30,0.1"/><iRenderPriority Value="85"/>' '' \
    '<AIPhysics Name="CAIRelaxMoverPhysics"><p3NormalPosition Value="110,30,0.1"/><p3RelaxPosition Value="110,-30,0.1"/><fMoveSpeed Value="60"/><sBrokerPath Value="Frontend\bRelaxModeOn"/></AIPhysics>'
for code in 0 1 3 6 7; do
    entity "Color$code.xml" "Sector$code" "Sector$code" '<iRenderPriority Value="90"/>'
done
messages=""
for text in "Nothing!" "Red balls!" "Green balls!" "Blue balls!" "" "" "Tiles!" "Locks!"; do
    messages+="<sMessage Value=\"${text:-?}\"/>"
done
entity Wheel.xml Wheel "" '<p3Position Value="320,240,0.05"/>' \
    "<AI Name=\"CAIRoulette\"><aSectorsColors Value=\"1,0,3,6,0,7,1,3\"/><fSpeedFactor Value=\"0.05\"/><fFadeOffTime Value=\"1\"/><Messages>$messages</Messages></AI>"

# The registry of the names the field and the effects create.
names=""
reg() { names+="<Entity Name=\"$1\" FileName=\"Demo\\$2\"/>"; }
reg Ball Ball.xml; reg Tile Tile.xml; reg Lock Lock.xml; reg "Rain Drop" Drop.xml; reg "Drop Splash" Splash.xml
reg "Rain Bonus" Rain.xml; reg "Flying Card" Card.xml; reg "Energy Line White" Line.xml; reg Spark Spark.xml
reg Star Star.xml; reg Cloud Cloud.xml; reg RouletteX16 Wheel.xml
lbm AllEntities.xml "<AllEntities>$names</AllEntities>"

# Level 1: a disc of cells round the centre, a ring of locks, silver and gold tiles and a few cards.
python3 - "$tmp/level.xml" <<'PY'
import math, sys
rows = []
for i in range(32):
    cells = []
    for j in range(32):
        # The lattice's cell centre (25.6 apart, turned by 45 degrees) relative to the centre.
        r, c = 25.6 * i + 12.8 - 409.6, 25.6 * j + 12.8 - 409.6
        x, y = (c - r) * math.sqrt(0.5), (r + c) * math.sqrt(0.5)
        d = math.hypot(x, y)
        if d > 205:
            code, lock = 8, False
        else:
            code = 2 if 60 < d < 120 else 1 if 120 <= d < 160 else 0
            if (i + j) % 11 == 0 and d < 150:
                code = 3
            lock = 150 < d < 175 and (i * 7 + j) % 3 == 0
        cells.append('<Cell iColor="%d"%s/>' % (code, ' bLocked="true"' if lock else ''))
    rows.append('<Row>' + ''.join(cells) + '</Row>')
open(sys.argv[1], 'w').write('<Level>' + ''.join(rows) + '</Level>')
PY
"$xml2lbm" "$tmp/level.xml" "$out/Levels/e1l1.lbm"
lbm Levels/Stats.xml '<LevelsStats><Episode Number="1"><Level Number="1"><iNumColors Value="5"/><iTime Value="600"/></Level></Episode></LevelsStats>'

scene=""
for e in Sky Clouds Field Wheel Rain Sparks Stars Panel; do
    scene+="<Entity FileName=\"Demo\\$e.xml\"/>"
done
lbm Scenes/EffectsDemo.xml "<Scene><AllEntities>$scene</AllEntities></Scene>"
echo "Written: $out/Scenes/EffectsDemo.lbm (run: $out/zephon /scene EffectsDemo.xml)"
