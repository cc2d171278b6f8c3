-- Prints what the current project is made of to the script output.

local typeNames = {
    [Project.Character] = "character",
    [Project.Stage] = "stage",
    [Project.Storyboard] = "storyboard",
    [Project.Font] = "font",
}

local function versionText(code)
    local major = math.floor(code / 16777216) % 256
    local minor = math.floor(code / 65536) % 256
    return major .. "." .. minor
end

function main()
    local p = project()
    if p == nil then
        print(translate("No project is open"))
        return
    end
    print(translate("Type") .. ": " .. (typeNames[p.type] or tostring(p.type)))
    print(translate("Engine version") .. ": " .. versionText(p.version))
    print(translate("Local coordinates") .. ": " .. p.localCoord.x .. "x" .. p.localCoord.y)
    print(translate("State files") .. ": " .. p.statesCount)
    local name = p.definitions:findValue("Info", "name")
    if name ~= "" then
        print(translate("Name") .. ": " .. name)
    end
end
