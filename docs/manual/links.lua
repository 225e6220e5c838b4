-- A link to a chapter's Markdown file becomes a link to its page.
function Link(link)
  link.target = link.target:gsub("^([%w%-]+)%.md(#?)", "%1.html%2")
  return link
end
