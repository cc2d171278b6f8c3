-- Asks for the author of the current project and writes it into the [Info]
-- section of the definition file, in place of the author line there is.

local function askAuthor(current)
    local wizard = Wizard()
    wizard.text = translate("Set author")
    local page = WizardPage()
    page.title = translate("Author")
    page.subTitle = translate("The name the definition file gives as the project's author.")
    local layout = BoxLayout(BoxLayout.Vertical)
    page.layout = layout
    local label = Label(translate("Author:"), nil)
    layout:addWidget(label)
    local name = TextEdit(current, nil)
    layout:addWidget(name)
    wizard:addPage(page)
    if wizard:show() ~= Dialog.Accepted then
        return nil
    end
    return name.text
end

-- Replaces the author line of [Info], or adds one below the section's header.
local function writeAuthor(doc, author)
    local section, headerEnd = nil, nil
    doc:movePosition(TextDocument.Start, TextDocument.MoveAnchor, 1)
    while true do
        doc:movePosition(TextDocument.StartOfLine, TextDocument.MoveAnchor, 1)
        doc:movePosition(TextDocument.EndOfLine, TextDocument.KeepAnchor, 1)
        local text = doc.selectedText
        local header = text:match("^%s*%[(.-)%]")
        if header then
            section = header:lower()
            if section == "info" and not headerEnd then
                headerEnd = doc.position
            end
        elseif section == "info" and text:lower():match("^%s*author%s*=") then
            -- The key as written and a comment after the value stay.
            local key = text:match("^(%s*[^=]-=%s*)")
            local comment = text:match("(%s*;.*)$") or ""
            doc:insertText(key .. "\"" .. author .. "\"" .. comment)
            return true
        end
        local before = doc.lineNumber
        doc:movePosition(TextDocument.NextLine, TextDocument.MoveAnchor, 1)
        if doc.lineNumber == before then
            break
        end
    end
    if not headerEnd then
        return false
    end
    doc.position = headerEnd
    doc:insertText("\nauthor = \"" .. author .. "\"")
    return true
end

function main()
    local p = project()
    if p == nil then
        return
    end
    local doc = p.definitions
    local current = doc:findValue("Info", "author"):match("^%s*\"?(.-)\"?%s*$")
    local author = askAuthor(current)
    if author == nil then
        return
    end
    if not writeAuthor(doc, author) then
        print(translate("The definition file has no [Info] section."))
    end
end
