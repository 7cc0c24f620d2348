#include "render/model.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "platform/ascii.h"
#include "render/shader_manager.h"
#include "render/texture_cache.h"

#include <algorithm>
#include <cmath>

namespace
{

// The document's keys, interned once when the program starts.
const CNameAtom kModel("Model");
const CNameAtom kUseCustomMesh("bUseCustomMesh");
const CNameAtom kFileName("FileName");
const CNameAtom kUseAlpha("bUseAlpha");
const CNameAtom kAlphaFunction("sAlphaFunction");
const CNameAtom kCullMode("sCullMode");
const CNameAtom kMipFilter("sMIPFilter");
const CNameAtom kMinMagFilter("sMINMAGFilter");
const CNameAtom kZBufferEnable("bZBufferEnable");
const CNameAtom kZWriteEnable("bZWriteEnable");
const CNameAtom kEnableLighting("bEnableLighting");
const CNameAtom kEnableDynamicLighting("bEnableDynamicLighting");
const CNameAtom kCastShadow("bCastShadow");
const CNameAtom kReceiveShadow("bReceiveShadow");
const CNameAtom kNormalizeNormals("bNormalizeNormals");
const CNameAtom kTextureFactor("dwTextureFactor");
const CNameAtom k2D("b2D");
const CNameAtom kCachable("bCachable");
const CNameAtom kDeferrable("bDeferrable");
const CNameAtom kPosition("p3Position");
const CNameAtom kRotation("p3Rotation");
const CNameAtom kScale("p3Scale");
const CNameAtom kShiftUVW("p3ShiftUVW");
const CNameAtom kDiffuseColor("p3DiffuseColor");
const CNameAtom kAmbientColor("p3AmbientColor");
const CNameAtom kEnableSpecular("bEnableSpecular");
const CNameAtom kSpecularColor("p3SpecularColor");
const CNameAtom kSpecularPower("fSpecularPower");
const CNameAtom kCustomTexture("sCustomTexture");
const CNameAtom kCustomShader("sCustomShader");

constexpr float kPi = 3.14159265358979f;

float LengthSq(const plat::Vec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// A filter name, ignoring case; anything else is logged and gives POINT.
std::uint32_t FilterByName(const std::string& name)
{
    static const char* const kNames[] = {"NONE", "POINT", "LINEAR", "ANISOTROPIC"};
    for (std::uint32_t i = 0; i < 4; ++i)
        if (plat::EqualsNoCaseAscii(name, kNames[i]))
            return i;
    CDebugLog::Instance()->Print(1, "Unknown texture filter type met: %s. Setting POINT.", name.c_str());
    return gfx::texf::Point;
}

} // namespace

CModel::CModel() = default;

CModel::~CModel()
{
    // A batch this model opened is drawn while its states can still be read.
    if (CDeferralBuffer::s_pInstance)
        CDeferralBuffer::s_pInstance->ForgetModel(this);
    ResetStateBlocks();
}

std::int32_t CModel::ResetStateBlocks()
{
    if (m_dwStateBlock != 0)
        if (gfx::Device* device = AppDevice())
            device->DeleteStateBlock(m_dwStateBlock);
    m_dwStateBlock = 0;
    return 0;
}

void CModel::SetUVShift(float u, float v)
{
    m_matTexture[0].m[2][0] = m_matTexture[0].m[3][0] = u;
    m_matTexture[0].m[2][1] = m_matTexture[0].m[3][1] = v;
    bTextureTransform[0] = true;
}

void CModel::CopyTemplate(const CModel& source)
{
    ResetStateBlocks();
    bUseCustomMesh = source.bUseCustomMesh;
    bCachable = source.bCachable;
    bLocalTransform = source.bLocalTransform;
    bUseAlpha = source.bUseAlpha;
    bAlphaTest = source.bAlphaTest;
    bZWriteEnable = source.bZWriteEnable;
    bZBufferEnable = source.bZBufferEnable;
    b2D = source.b2D;
    bDeferrable = source.bDeferrable;
    bEnableLighting = source.bEnableLighting;
    bEnableDynamicLighting = source.bEnableDynamicLighting;
    bCastShadow = source.bCastShadow;
    bReceiveShadow = source.bReceiveShadow;
    bNormalizeNormals = source.bNormalizeNormals;
    bEnableSpecular = source.bEnableSpecular;
    bTextureTransform[0] = source.bTextureTransform[0];
    bTextureTransform[1] = source.bTextureTransform[1];
    m_matLocal = source.m_matLocal;
    m_iAlphaFunction = source.m_iAlphaFunction;
    m_sName = source.m_sName;
    m_iFrameIndex = source.m_iFrameIndex;
    m_DeferralEntry = source.m_DeferralEntry;
    m_BoundingBox = source.m_BoundingBox;
    m_fRadius = source.m_fRadius;
    m_BoundingSphere = source.m_BoundingSphere;
    m_dwTextureFactor = source.m_dwTextureFactor;
    m_dwCullMode = source.m_dwCullMode;
    m_dwMipFilter = source.m_dwMipFilter;
    m_dwMinMagFilter = source.m_dwMinMagFilter;
    m_pCustomShader = source.m_pCustomShader;
    m_matTexture[0] = source.m_matTexture[0];
    m_matTexture[1] = source.m_matTexture[1];
    m_ClipPlanes = source.m_ClipPlanes;
}

void CModel::BuildLocalTransform(const plat::Vec3& position, const plat::Vec3& rotation,
                                 const plat::Vec3& scale)
{
    const float toRadians = 0.0055555557f * kPi;
    const float ax = rotation.x * toRadians, ay = rotation.y * toRadians, az = rotation.z * toRadians;
    const float sx = std::sin(ax), cx = std::cos(ax);
    const float sy = std::sin(ay), cy = std::cos(ay);
    const float sz = std::sin(az), cz = std::cos(az);
    // Rx(x) * Ry(y) * Rz(z) in the row-vector convention: turned about X, then Y, then Z.
    const float rows[3][3] = {
        {cy * cz, cy * sz, -sy},
        {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
        {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy},
    };
    const float scales[3] = {scale.x, scale.y, scale.z};
    gfx::Matrix m;
    for (int r = 0; r < 3; ++r)
    {
        const float length =
            std::sqrt(rows[r][0] * rows[r][0] + rows[r][1] * rows[r][1] + rows[r][2] * rows[r][2]);
        const float factor = length > 0.0f ? scales[r] / length : 1.0f;
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = rows[r][c] * factor;
        m.m[r][3] = 0.0f;
    }
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    m.m[3][3] = 1.0f;
    m_matLocal = m;
}

bool CModel::Create(const std::string& path, bool templateMode)
{
    CDebugLog* log = CDebugLog::Instance();
    const enXml* document = CXmlCache::Instance()->Load(path);
    if (!document)
        return false; // the cache has logged why
    const enXml& xml = *document;
    if (!xml.m_Name.Matches(kModel))
    {
        log->Print(1, "Failed to create Model by XML: %s -- tag name must be \"Model\".", path.c_str());
        return false;
    }

    xml.GetStringAttribute(g_NameAtomName, m_sName);
    bUseCustomMesh = xml.GetBoolValueDefault(kUseCustomMesh, bUseCustomMesh);
    std::string fileName;
    const bool hasFile = xml.GetStringValue(kFileName, fileName);
    if (!hasFile && !bUseCustomMesh && !templateMode)
    {
        log->Print(
            1,
            "Failed to create Model by Xml \"%s\". Model file was not specified and custom mesh use flag was "
            "not set.",
            path.c_str());
        return false;
    }

    // Blending and its alpha function; "Test" turns blending off and the alpha test on.
    bUseAlpha = xml.GetBoolValueDefault(kUseAlpha, bUseAlpha);
    m_iAlphaFunction = kAlphaNormal;
    std::string text;
    if (xml.GetStringValue(kAlphaFunction, text) && !text.empty())
    {
        if (plat::EqualsNoCaseAscii(text, "Add"))
            m_iAlphaFunction = kAlphaAdd;
        else if (plat::EqualsNoCaseAscii(text, "Saturate"))
            m_iAlphaFunction = kAlphaSaturate;
        else if (plat::EqualsNoCaseAscii(text, "TFactor"))
            m_iAlphaFunction = kAlphaTFactor;
        else if (plat::EqualsNoCaseAscii(text, "Test"))
        {
            m_iAlphaFunction = kAlphaTest;
            bUseAlpha = false;
            bAlphaTest = true;
        }
        else if (!plat::EqualsNoCaseAscii(text, "Normal"))
            log->Print(1, "Warning! Unknown alpha function specified: %s. Applying \"Normal\". (%s).",
                       text.c_str(), path.c_str());
    }
    if (bUseAlpha)
        bReceiveShadow = false; // the default of the key below

    if (xml.GetStringValue(kCullMode, text))
    {
        if (plat::EqualsNoCaseAscii(text, "CCW"))
            m_dwCullMode = gfx::cull::Ccw;
        else if (plat::EqualsNoCaseAscii(text, "CW"))
            m_dwCullMode = gfx::cull::Cw;
        else if (plat::EqualsNoCaseAscii(text, "NONE"))
            m_dwCullMode = gfx::cull::None;
    }
    if (xml.GetStringValue(kMipFilter, text))
        m_dwMipFilter = FilterByName(text);
    if (xml.GetStringValue(kMinMagFilter, text))
        m_dwMinMagFilter = FilterByName(text);

    if (bUseAlpha)
        bZWriteEnable = false; // the default of the key below
    bZBufferEnable = xml.GetBoolValueDefault(kZBufferEnable, bZBufferEnable);
    bZWriteEnable = xml.GetBoolValueDefault(kZWriteEnable, bZWriteEnable);
    bEnableLighting = xml.GetBoolValueDefault(kEnableLighting, bEnableLighting);
    bEnableDynamicLighting = xml.GetBoolValueDefault(kEnableDynamicLighting, bEnableDynamicLighting);
    bCastShadow = xml.GetBoolValueDefault(kCastShadow, bCastShadow);
    bReceiveShadow = xml.GetBoolValueDefault(kReceiveShadow, bReceiveShadow);
    bNormalizeNormals = xml.GetBoolValueDefault(kNormalizeNormals, bNormalizeNormals);
    xml.GetDwordValue(kTextureFactor, m_dwTextureFactor);
    b2D = xml.GetBoolValueDefault(k2D, b2D);
    bCachable = xml.GetBoolValueDefault(kCachable, bCachable);
    bDeferrable = xml.GetBoolValueDefault(kDeferrable, bDeferrable);

    // The mesh.
    if (!templateMode)
    {
        if (bUseCustomMesh)
            m_pCustomMesh = std::make_unique<tCustomMesh>(this);
        else if (!LoadMeshFile(ResolveRelativePath(fileName, path)))
        {
            m_sName.clear();
            bUseAlpha = false;
            bZBufferEnable = true;
            bZWriteEnable = true;
            return false; // the X-model cache has logged why
        }
    }

    // The local transform: scaled, turned about X, Y, Z, then moved.
    plat::Vec3 position, rotation, scale{1, 1, 1};
    const bool hasPosition = xml.GetVector3Value(kPosition, position);
    const bool hasRotation = xml.GetVector3Value(kRotation, rotation);
    const bool hasScale = xml.GetVector3Value(kScale, scale);
    if ((hasPosition || hasRotation || hasScale) &&
        (LengthSq(position) > kEpsilon || LengthSq(rotation) > kEpsilon ||
         LengthSq({scale.x - 1, scale.y - 1, scale.z - 1}) > kEpsilon))
    {
        BuildLocalTransform(position, rotation, scale);
        bLocalTransform = true;
    }
    // A 2D X-file model lies in the screen's plane: turned +90 degrees about X, (x, y, z) to
    // (x, -z, y), after whatever transform it has.
    if (b2D && !bUseCustomMesh)
    {
        gfx::Matrix& m = m_matLocal;
        for (auto& row : m.m)
        {
            const float y = row[1], z = row[2];
            row[1] = -z;
            row[2] = y;
        }
        bLocalTransform = true;
    }

    plat::Vec3 shift;
    if (xml.GetVector3Value(kShiftUVW, shift) && LengthSq(shift) > kEpsilon)
        SetUVShift(shift.x, shift.y);

    ComputeBounds();

    // Material colours of the mesh; a red below zero means the colour is absent.
    tMaterialColours colours;
    bool anyColour = xml.GetVector3Value(kDiffuseColor, colours.vDiffuse);
    anyColour |= xml.GetVector3Value(kAmbientColor, colours.vAmbient);
    bEnableSpecular = xml.GetBoolValueDefault(kEnableSpecular, bEnableSpecular);
    if (bEnableSpecular)
    {
        anyColour |= xml.GetVector3Value(kSpecularColor, colours.vSpecular);
        anyColour |= xml.GetFloatValue(kSpecularPower, colours.fPower);
    }
    if (anyColour && m_pMesh)
        ApplyMaterialColours(colours);

    if (xml.GetStringValue(kCustomTexture, text))
        ApplyCustomTexture(text, xml.GetFileName());

    if (xml.GetStringValue(kCustomShader, text))
        m_pCustomShader = enShaderManager::CreateFromRequest(text, path);
    return true;
}

bool CModel::LoadMesh(const std::string& path)
{
    if (!LoadMeshFile(path))
        return false;
    ComputeBounds();
    return true;
}

void CModel::ComputeBounds()
{
    ComputeMeshBounds();
    // The distance from the origin to the farthest box corner on each axis.
    const plat::Box3& box = m_BoundingBox;
    const float x = std::max(std::fabs(box.vMin.x), std::fabs(box.vMax.x));
    const float y = std::max(std::fabs(box.vMin.y), std::fabs(box.vMax.y));
    const float z = std::max(std::fabs(box.vMin.z), std::fabs(box.vMax.z));
    m_fRadius = std::sqrt(x * x + y * y + z * z);
}

void CModel::ApplyCustomTexture(const std::string& name, const std::string& documentFile)
{
    if (!m_pCustomMesh && !m_pMesh)
    {
        CDebugLog::Instance()->Print(
            2, "CModel::Create(): Can't apply custom texture -- mesh is not specified (%s).",
            documentFile.c_str());
        return;
    }
    gfx::Texture* texture = CTextureCache::Instance()->LoadTexture(
        ResolveRelativePath(name, documentFile), gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
        gfx::Pool::Managed, CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    if (!texture)
        return;
    if (m_pMesh)
        SetMeshTexture(texture, documentFile);
    else
        m_pCustomMesh->m_pTexture = texture;
}
